#include "quiva/mbrola/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zb::mbrola {
namespace {

// Phones and pitch points written but not yet synthesised; Write takes
// nothing beyond these.
constexpr size_t kMaxPendingPhones = 20000;
constexpr size_t kMaxPendingPitchPoints = 100000;
// A line longer than this is a syntax error (and dropped).
constexpr size_t kMaxLineLength = 8192;
// Frames on each side of a phone centre that share the join's difference.
constexpr int kJoinFrames = 5;
// Pitch is kept in a range where grains stay meaningful.
constexpr double kLowestPitchHz = 40, kHighestPitchHz = 1000;

int16_t Saturate(float value) {
  return int16_t(std::clamp(std::lround(value), -32768L, 32767L));
}

// Rising half of a Hann window over `length` samples, at `k` in 0..length.
float HannHalf(int k, int length) {
  return 0.5f * (1.0f - std::cos(float(std::numbers::pi) * float(k) / float(length)));
}

}  // namespace

Synthesiser::Synthesiser(std::shared_ptr<const DiphoneDatabase> database)
    : database_(std::move(database)) {}

void Synthesiser::Reset() {
  partialLine_.clear();
  sections_.clear();
  acc_.clear();
  accStart_ = 0;
  output_.clear();
  outputRead_ = 0;
  durationRatio_ = pitchRatio_ = 1;
  ClearError();
}

void Synthesiser::ClearError() {
  lastError_ = 0;
  lastErrorText_.clear();
}

void Synthesiser::ReportError(int code, std::string text) {
  lastError_ = code;
  lastErrorText_ = std::move(text);
}

bool Synthesiser::QueueFull() const {
  size_t phones = 0, points = 0;
  for (const Section& section : sections_) {
    phones += section.phones.size();
    points += section.pitch.size();
  }
  return phones >= kMaxPendingPhones || points >= kMaxPendingPitchPoints;
}

int Synthesiser::Write(std::string_view text) {
  if (QueueFull()) return 0;
  for (char c : text) {
    if (c == '\n') {
      TakeLine(partialLine_);
      partialLine_.clear();
    } else if (partialLine_.size() <= kMaxLineLength) {
      partialLine_ += c;
    }
  }
  return int(std::min<size_t>(text.size(), std::numeric_limits<int>::max()));
}

void Synthesiser::TakeLine(std::string_view line) {
  if (line.size() > kMaxLineLength) {
    ReportError(kErrorSyntax, "phoneme line too long");
    return;
  }
  PhonemeLine parsed = ParsePhonemeLine(line);
  switch (parsed.kind) {
    case PhonemeLine::Kind::kNothing:
      break;
    case PhonemeLine::Kind::kError:
      ReportError(kErrorSyntax, "syntax error in phoneme line: " + std::string(line.substr(0, 80)));
      break;
    case PhonemeLine::Kind::kFlush:
      Flush();
      break;
    case PhonemeLine::Kind::kDurationRatio:
      durationRatio_ = parsed.ratio;
      break;
    case PhonemeLine::Kind::kPitchRatio:
      pitchRatio_ = parsed.ratio;
      break;
    case PhonemeLine::Kind::kPhone:
      AddPhone(parsed);
      break;
  }
}

Synthesiser::Section& Synthesiser::OpenSection() {
  if (sections_.empty() || sections_.back().flushed) sections_.emplace_back();
  return sections_.back();
}

const Diphone* Synthesiser::Lookup(const std::string& left, const std::string& right) {
  const Diphone* diphone = database_->Find(left, right);
  if (diphone == nullptr && !noError_) ReportError(kErrorUnknownDiphone, "unknown diphone " + left + "-" + right);
  return diphone;
}

// Knowing the next phone fixes the phone's second diphone and where its
// duration is split between the two halves.
void Synthesiser::SetRight(Section&, Phone& phone, const std::string& next) {
  phone.right = Lookup(phone.name, next);
  phone.rightKnown = true;
  int leftFrames = phone.left ? phone.left->frameCount - phone.left->boundary : -1;
  int rightFrames = phone.right ? phone.right->boundary : -1;
  // A missing diphone is silence as long as the half it would have given.
  if (leftFrames < 0) leftFrames = std::max(rightFrames, 1);
  if (rightFrames < 0) rightFrames = std::max(leftFrames, 1);
  if (leftFrames + rightFrames == 0) leftFrames = rightFrames = 1;
  const double share = double(leftFrames) / double(leftFrames + rightFrames);
  phone.centre = phone.start + std::llround(double(phone.end - phone.start) * share);
}

void Synthesiser::AddPhone(const PhonemeLine& line) {
  Section& section = OpenSection();
  const std::string& previous = section.phones.empty() ? section.previousName : section.phones.back().name;
  Phone phone;
  phone.name = line.name;
  phone.left = Lookup(previous, phone.name);
  if (!section.phones.empty()) SetRight(section, section.phones.back(), phone.name);
  const double rate = database_->sampleRate();
  phone.start = std::llround(section.lengthMs * rate / 1000);
  section.lengthMs += line.durationMs * durationRatio_;
  phone.end = std::llround(section.lengthMs * rate / 1000);
  phone.centre = phone.start;
  for (const PitchPoint& point : line.pitch) {
    double time = double(phone.start) + point.position / 100.0 * double(phone.end - phone.start);
    if (!section.pitch.empty()) time = std::max(time, section.pitch.back().time);
    section.pitch.push_back({time, point.hertz * pitchRatio_});
  }
  section.phones.push_back(std::move(phone));
}

void Synthesiser::Flush() {
  if (!partialLine_.empty()) {
    std::string line;
    line.swap(partialLine_);
    TakeLine(line);
  }
  if (sections_.empty() || sections_.back().flushed) return;
  Section& section = sections_.back();
  if (!section.phones.empty()) SetRight(section, section.phones.back(), "_");
  section.flushed = true;
}

int Synthesiser::Read(int16_t* out, int count) {
  int given = 0;
  while (given < count) {
    if (outputRead_ < output_.size()) {
      const size_t n = std::min(output_.size() - outputRead_, size_t(count - given));
      std::copy_n(output_.begin() + std::ptrdiff_t(outputRead_), n, out + given);
      outputRead_ += n;
      given += int(n);
      continue;
    }
    output_.clear();
    outputRead_ = 0;
    if (!MakeSamples()) break;
  }
  return given;
}

// The grain at a mark is cut from the frame at the rounded mark and spaced
// by the pitch at the exact one: both must be what the whole text gives. The
// last phone's frames are unknown until its right neighbour is written, and
// the pitch after the last point until the next one is.
bool Synthesiser::MarkIsFinal(const Section& section) const {
  if (section.flushed) return true;
  if (section.phones.empty() || section.pitch.empty()) return false;
  return std::llround(section.mark) < section.phones.back().start &&
         section.mark < section.pitch.back().time;
}

double Synthesiser::PitchAt(Section& section, double time) const {
  auto& points = section.pitch;
  if (points.empty()) return double(database_->sampleRate()) / database_->period();
  while (points.size() >= 2 && points[1].time <= time) points.pop_front();
  double hertz = points[0].hertz;
  if (points.size() >= 2 && time > points[0].time) {
    const double span = points[1].time - points[0].time;
    hertz += (points[1].hertz - points[0].hertz) * (time - points[0].time) / span;
  }
  return std::clamp(hertz, kLowestPitchHz, kHighestPitchHz);
}

Synthesiser::FrameChoice Synthesiser::ChooseFrame(Section& section, int64_t time) const {
  auto& phones = section.phones;
  while (phones.size() > 1 && phones.front().end <= time) {
    section.previousName = phones.front().name;
    phones.pop_front();
  }
  FrameChoice choice;
  if (phones.empty() || time >= phones.front().end || time < phones.front().start) return choice;
  const Phone& phone = phones.front();
  const bool firstHalf = time < phone.centre;
  const Diphone* diphone = firstHalf ? phone.left : phone.right;
  if (diphone == nullptr) return choice;
  const int64_t halfStart = firstHalf ? phone.start : phone.centre;
  const int64_t halfEnd = firstHalf ? phone.centre : phone.end;
  const int64_t first = diphone->firstFrame + (firstHalf ? diphone->boundary : 0);
  const int64_t count = firstHalf ? diphone->frameCount - diphone->boundary : diphone->boundary;
  if (count <= 0 || halfEnd <= halfStart) return choice;
  const int64_t step = (time - halfStart) * count / (halfEnd - halfStart);
  choice.frame = first + std::min(step, count - 1);

  // The grain's first half is the real period before the frame, so the
  // signal is continuous under the window's peak; a diphone's first frame
  // has none and stands in for it.
  choice.previous = choice.frame > int64_t(diphone->firstFrame) ? choice.frame - 1 : choice.frame;

  // The join at this phone's centre: A is the first diphone's last frame, B
  // the second's first; frames near it move towards their average.
  if (phone.left == nullptr || phone.right == nullptr) return choice;
  const int64_t a = phone.left->firstFrame + phone.left->frameCount - 1;
  const int64_t b = phone.right->firstFrame;
  const DiphoneDatabase& db = *database_;
  if (!db.Voiced(uint32_t(a)) || !db.Voiced(uint32_t(b))) return choice;
  auto weightOf = [&](int64_t frame) {
    if (!db.Voiced(uint32_t(frame))) return 0.0;
    const int64_t distance = firstHalf ? a - frame : frame - b;
    if (distance < 0 || distance >= kJoinFrames) return 0.0;
    const double weight = 0.5 * double(kJoinFrames - distance) / kJoinFrames;
    return firstHalf ? weight : -weight;
  };
  choice.weight = weightOf(choice.frame);
  choice.previousWeight = weightOf(choice.previous);
  if (choice.weight != 0 || choice.previousWeight != 0) {
    choice.joinFrom = db.Frame(uint32_t(a));
    choice.joinTo = db.Frame(uint32_t(b));
  }
  return choice;
}

// Grain lengths follow the pitch, which changes slowly: the last length's
// window is kept, so most grains compute no cosine at all.
const float* Synthesiser::WindowHalf::Of(int length) {
  if (length <= 0) return nullptr;  // the grain has no samples on this side
  if (length != length_) {
    values_.resize(size_t(length) + 1);
    for (int k = 0; k <= length; ++k) values_[size_t(k)] = HannHalf(k, length);
    length_ = length;
  }
  return values_.data();
}

void Synthesiser::AddGrain(const FrameChoice& choice, int64_t mark, double offset, int left,
                           int right, bool reversed) {
  // The placed grain reaches one sample further on each side.
  const int64_t end = mark + right + 1;
  if (end - accStart_ > int64_t(acc_.size())) acc_.resize(size_t(end - accStart_), 0.0f);
  if (choice.frame < 0) return;
  const int period = database_->period();
  const int16_t* frame = database_->Frame(uint32_t(choice.frame));
  // A reversed noise grain is its one frame, played backwards both sides.
  const int16_t* before = reversed ? frame : database_->Frame(uint32_t(choice.previous));
  const float weight = float(choice.weight);
  const float previousWeight = reversed ? weight : float(choice.previousWeight);
  const float* leftWindow = leftWindow_.Of(left);
  const float* rightWindow = rightWindow_.Of(right);
  // grain_[i] is the grain at k = i - left - 2, with two zeros on each side
  // for the interpolation.
  grain_.assign(size_t(left + right + 4), 0.0f);
  for (int k = -left; k < right; ++k) {
    int j = k < 0 ? k + period : k;  // left <= period and right <= period
    if (reversed) j = period - 1 - j;
    const int16_t* source = k < 0 ? before : frame;
    float value = source[j];
    if (choice.joinFrom != nullptr) {
      value += (k < 0 ? previousWeight : weight) * float(choice.joinTo[j] - choice.joinFrom[j]);
    }
    const float window = k < 0 ? leftWindow[k + left] : rightWindow[right - k];
    grain_[size_t(k + left + 2)] = value * window;
  }
  // Output sample mark + m takes the grain at m - offset, read by cubic
  // Lagrange interpolation between its four nearest samples.
  const double position = -offset;
  const int whole = int(std::floor(position));
  const float x = float(position - whole);
  const float c0 = -x * (x - 1) * (x - 2) / 6, c1 = (x + 1) * (x - 1) * (x - 2) / 2;
  const float c2 = -(x + 1) * x * (x - 2) / 2, c3 = (x + 1) * x * (x - 1) / 6;
  auto at = [&](int k) {
    const int i = k + left + 2;
    return i >= 0 && i < int(grain_.size()) ? grain_[size_t(i)] : 0.0f;
  };
  for (int m = -left - 1; m <= right; ++m) {
    const int64_t out = mark + m;
    if (out < accStart_) continue;
    const int k = m + whole;
    acc_[size_t(out - accStart_)] += c0 * at(k - 1) + c1 * at(k) + c2 * at(k + 1) + c3 * at(k + 2);
  }
}

void Synthesiser::Emit(Section& section, int64_t upTo) {
  if (upTo <= section.emitted) return;
  if (upTo - accStart_ > int64_t(acc_.size())) acc_.resize(size_t(upTo - accStart_), 0.0f);
  const size_t count = size_t(upTo - section.emitted);
  const size_t from = size_t(section.emitted - accStart_);
  output_.reserve(output_.size() + count);
  for (size_t i = 0; i < count; ++i) output_.push_back(Saturate(acc_[from + i] * volume_));
  acc_.erase(acc_.begin(), acc_.begin() + std::ptrdiff_t(from + count));
  accStart_ = upTo;
  section.emitted = upTo;
}

// Places one pitch mark (or finishes a flushed section); false when the
// front section can make nothing more until more input or a flush.
bool Synthesiser::MakeSamples() {
  if (sections_.empty()) return false;
  Section& section = sections_.front();
  const int64_t end = std::llround(section.lengthMs * database_->sampleRate() / 1000);
  if (section.flushed && section.mark >= double(end)) {
    Emit(section, end);
    sections_.pop_front();
    acc_.clear();
    accStart_ = 0;
    return true;
  }
  if (!MarkIsFinal(section)) return false;

  const int period = database_->period();
  const int64_t mark = std::llround(section.mark);
  const FrameChoice choice = ChooseFrame(section, mark);
  const bool voiced = choice.frame >= 0 && database_->Voiced(uint32_t(choice.frame));
  const double pitch = PitchAt(section, section.mark);
  const double step = voiced ? database_->sampleRate() / pitch : period;
  const double next = section.mark + step;
  const int64_t nextMark = std::llround(next);
  const int left = int(std::min<int64_t>(period, mark == 0 ? period : mark - section.previousMark));
  const int right = int(std::min<int64_t>(period, std::max<int64_t>(1, nextMark - mark)));

  // A noise frame held over several marks alternates direction, so that
  // its repetition is not heard as a buzz.
  if (!voiced && choice.frame >= 0 && choice.frame == section.lastFrame) {
    section.reverse = !section.reverse;
  } else {
    section.reverse = false;
  }
  section.lastFrame = choice.frame;
  AddGrain(choice, mark, section.mark - double(mark), std::max(left, 1), right, section.reverse);
  section.previousMark = mark;
  section.mark = next;
  Emit(section, std::min(mark, end));
  return true;
}

}  // namespace zb::mbrola
