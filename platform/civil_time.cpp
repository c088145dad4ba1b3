/*
 * Converts between calendar fields and a signed millisecond count by way of a whole day number.
 * DaysFromCivil and CivilFromDays are inverses that count years from 1 March, which puts the leap
 * day last. The public functions add or split off the time of day.
 */
#include "platform/civil_time.h"

namespace zb {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  // Subtracting 399 makes the truncating division round down for negative years: -1 gives era -1,
  // not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // March counts as month 0, so 1 April gives (153 * 1 + 2) / 5 + 0 = 31.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, LocalDateTime& out) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  out.day = static_cast<uint16_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  out.month = static_cast<uint16_t>(month);
  out.year = static_cast<uint16_t>(yearOfEra + era * 400 + (month <= 2));
}

}  // namespace

int64_t CivilToMilliseconds(const LocalDateTime& time) {
  int64_t days = DaysFromCivil(time.year, time.month, time.day);
  int64_t seconds = (time.hour * 60 + time.minute) * 60 + time.second;
  return days * kMsPerDay + seconds * 1000 + time.millisecond;
}

LocalDateTime MillisecondsToCivil(int64_t milliseconds) {
  // Rounds towards the earlier day so msOfDay is never negative: -1 gives day -1 and 86399999, or
  // 23:59:59.999.
  int64_t days = milliseconds >= 0 ? milliseconds / kMsPerDay
                                   : -((-milliseconds + kMsPerDay - 1) / kMsPerDay);
  int64_t msOfDay = milliseconds - days * kMsPerDay;
  LocalDateTime out;
  CivilFromDays(days, out);
  // Adding 11 keeps the sum positive for days before 1970: day -1 gives 10 % 7 = 3, Wednesday.
  out.weekday = static_cast<uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  out.hour = static_cast<uint16_t>(msOfDay / 3'600'000);
  out.minute = static_cast<uint16_t>(msOfDay / 60'000 % 60);
  out.second = static_cast<uint16_t>(msOfDay / 1000 % 60);
  out.millisecond = static_cast<uint16_t>(msOfDay % 1000);
  return out;
}

}  // namespace zb
