#pragma once
// Diphone synthesis from phoneme lines by pitch-synchronous overlap-add.
//
// Each phone is made of two half-diphones: the right half of the diphone
// (previous, phone) and the left half of (phone, next), its duration split
// between them in proportion to their frame counts. Frames are one period
// at the database pitch and start at the same phase, so two periods (the
// frame and the one before it) cut by a Hann window centred on the frame's
// start make one grain; grains are added at pitch marks spaced by the
// requested period (voiced) or the database period (unvoiced). At a phone centre, the difference between the two
// diphones' frames is spread over up to five voiced frames on each side.
//
// Output is streamed: a sample is given as soon as nothing written later can
// change it. Before a flush, a pitch mark is placed only if its rounded
// position lies before the start of the last phone (whose right neighbour
// is unknown) and it lies before the last pitch point (pitch after it is
// unknown); samples are given up to the last mark placed. Writing lines one
// by one or all at once gives the same samples.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quiva/mbrola/diphone_database.h"
#include "quiva/mbrola/phoneme_line.h"

namespace zb::mbrola {

// Error codes, as MBROLA numbers them.
inline constexpr int kErrorSyntax = -3;
inline constexpr int kErrorNoDatabase = -40;
inline constexpr int kErrorUnknownDiphone = -63;

class Synthesiser {
 public:
  explicit Synthesiser(std::shared_ptr<const DiphoneDatabase> database);

  // Takes phoneme text; every complete line is parsed at once, a partial
  // line waits for its end. Returns the characters taken, 0 when the queue
  // of phones or pitch points not yet synthesised is full.
  int Write(std::string_view text);
  // Ends the current section: its last phone and every sample become
  // available.
  void Flush();
  // Up to `count` samples; 0 when nothing more can be made until more input
  // or a flush arrives.
  int Read(int16_t* out, int count);
  // Drops all input and output and clears the error.
  void Reset();

  int lastError() const { return lastError_; }
  const std::string& lastErrorText() const { return lastErrorText_; }
  void ClearError();
  // With noError, a missing diphone is silence and not an error.
  void SetNoError(bool noError) { noError_ = noError; }
  bool noError() const { return noError_; }
  void SetVolume(float ratio) { volume_ = ratio; }
  float volume() const { return volume_; }
  const DiphoneDatabase& database() const { return *database_; }

 private:
  struct Phone {
    std::string name;
    int64_t start = 0, end = 0;  // samples from the section's start
    int64_t centre = 0;          // where the first half-diphone ends
    const Diphone* left = nullptr;   // (previous, this)
    const Diphone* right = nullptr;  // (this, next)
    bool rightKnown = false;
  };
  struct TimedPitch {
    double time;  // samples from the section's start
    double hertz;
  };
  struct Section {
    std::deque<Phone> phones;
    std::string previousName = "_";  // the phone before phones.front()
    std::deque<TimedPitch> pitch;
    double lengthMs = 0;
    bool flushed = false;
    // Synthesis progress.
    double mark = 0;             // next pitch mark, in samples
    int64_t previousMark = 0;
    int64_t emitted = 0;         // samples of this section already given
    int64_t lastFrame = -1;      // for reversing repeated unvoiced frames
    bool reverse = false;
  };

  void TakeLine(std::string_view line);
  void AddPhone(const PhonemeLine& line);
  const Diphone* Lookup(const std::string& left, const std::string& right);
  void SetRight(Section& section, Phone& phone, const std::string& next);
  void ReportError(int code, std::string text);
  Section& OpenSection();
  bool QueueFull() const;

  // Synthesis of the front section.
  bool MakeSamples();
  bool MarkIsFinal(const Section& section) const;
  double PitchAt(Section& section, double time) const;
  // The frame heard at `time` (-1 for silence) and its join correction.
  struct FrameChoice {
    int64_t frame = -1;
    int64_t previous = -1;              // the period before it in the diphone
    const int16_t* joinFrom = nullptr;  // A and B frames of the nearby join
    const int16_t* joinTo = nullptr;
    double weight = 0;                  // of (B - A) added to the frame
    double previousWeight = 0;          // and to the period before it
  };
  FrameChoice ChooseFrame(Section& section, int64_t time) const;
  // The rising half of a Hann window over `length` samples, at 0..length.
  class WindowHalf {
   public:
    const float* Of(int length);

   private:
    int length_ = -1;
    std::vector<float> values_;
  };
  // Adds the grain centred `offset` samples (-0.5..0.5) after `mark`: a
  // grain placed on the whole sample nearest its exact time would jitter the
  // period whenever it is not a whole number of samples.
  void AddGrain(const FrameChoice& choice, int64_t mark, double offset, int left, int right,
                bool reversed);
  void Emit(Section& section, int64_t upTo);

  std::shared_ptr<const DiphoneDatabase> database_;
  std::string partialLine_;
  std::deque<Section> sections_;
  double durationRatio_ = 1, pitchRatio_ = 1;
  bool noError_ = false;
  float volume_ = 1;
  int lastError_ = 0;
  std::string lastErrorText_;
  // Overlap-add accumulator for samples from accStart_ of the front section.
  std::vector<float> acc_;
  WindowHalf leftWindow_, rightWindow_;
  std::vector<float> grain_;  // the windowed grain before it is placed
  int64_t accStart_ = 0;
  std::vector<int16_t> output_;
  size_t outputRead_ = 0;
};

}  // namespace zb::mbrola
