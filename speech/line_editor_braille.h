#pragma once
// The line editor on the braille display: the field's row up to the field,
// then the whole text being edited (also what scrolled out of the visible
// part), with the editor's cursor. Installed while a field is edited.
#include <algorithm>

#include "console/braille_view.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "speech/line_editor_field.h"

namespace zb {

class EditorBrailleFocus final : public BrailleFocus {
 public:
  EditorBrailleFocus(Keyboard& keyboard, const TextScreen& screen, const LineEditor::Field& field)
      : keyboard_(keyboard),
        screen_(screen),
        field_(field),
        previous_(keyboard.SetBrailleFocus(this)) {}
  ~EditorBrailleFocus() override { keyboard_.SetBrailleFocus(previous_); }
  EditorBrailleFocus(const EditorBrailleFocus&) = delete;
  EditorBrailleFocus& operator=(const EditorBrailleFocus&) = delete;

  BrailleLine Line() const override {
    BrailleLine line;
    for (int32_t column = 1; column < field_.column; ++column)
      line.text.push_back(static_cast<char>(screen_.ScreenCharAt(field_.row, column)));
    line.text += field_.text;
    line.cursor = static_cast<int32_t>(line.text.size() - field_.text.size()) + field_.cursor - 1;
    return line;
  }

  // The field position of an index into the line: 0 before the field, the
  // end of the answer past it.
  int32_t FieldPosition(int32_t index) const {
    const int32_t prefix = field_.column - 1;
    if (index < prefix) return 0;
    return std::min(index - prefix + 1, field_.AfterLastNonBlank());
  }

 private:
  Keyboard& keyboard_;
  const TextScreen& screen_;
  const LineEditor::Field& field_;
  BrailleFocus* previous_;
};

}  // namespace zb
