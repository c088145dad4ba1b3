#pragma once
// The local date and time split into the parts the program's date and time
// words are made of.
#include <cstdint>

namespace zb {

class Clock;

void GetDateParts(const Clock& clock, uint16_t& year, uint16_t& month, uint16_t& day,
                  uint16_t& weekday);
void GetTimeParts(const Clock& clock, uint16_t& hour, uint16_t& minute, uint16_t& second,
                  uint16_t& hundredths);

}  // namespace zb
