#pragma once
// The state of one call of the line editor (private to the editor's files).
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "speech/line_editor.h"

namespace zb {

// The state of one editing call; positions are 1-based.
struct LineEditor::Field {
  std::string text;  // exactly `length` characters
  int32_t length = 0;
  int32_t visibleWidth = 0;
  int32_t column = 1, row = 1;
  int32_t cursor = 1;        // 1 .. length + 1
  int32_t firstVisible = 1;
  int32_t anchor = 0, endMark = 0;
  bool firstKey = true;
  bool shift = false, alt = false;
  std::string entryText;

  uint8_t At(int32_t position) const {
    return position >= 1 && position <= length ? static_cast<uint8_t>(text[position - 1]) : 0;
  }
  bool HasSelection() const { return anchor > 0 && endMark > 0 && anchor != endMark; }
  int32_t Lower() const { return std::min(anchor, endMark); }
  int32_t Higher() const { return std::max(anchor, endMark); }
  void ClearSelection() { anchor = endMark = 0; }
  // The position after the last non-blank character (1 when all blank).
  int32_t AfterLastNonBlank() const {
    size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? 1 : static_cast<int32_t>(last) + 2;
  }
  void SetText(std::string newText) {
    newText.resize(static_cast<size_t>(length), ' ');
    text = std::move(newText);
  }
};

}  // namespace zb
