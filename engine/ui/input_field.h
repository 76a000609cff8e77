#pragma once
// InputField: a one-line text entry. A press focuses it; while focused it takes the typed text of
// each frame and Backspace; Enter or a press elsewhere ends the edit (onEndEdit). The content type
// filters what may be typed. The text goes into `textComponent`; `placeholder` shows while empty.
#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace hideout {

class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0 = none
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Sets the text (filtered by the content type) and raises onValueChanged if it changed.
    void SetText(const std::string& text);
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();  // raises onEndEdit if it was focused

    // Called by the UI system in the events phase while focused.
    void ProcessTyping(const std::string& typed, bool backspace, bool enter);

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;

private:
    std::string Filter(const std::string& in) const;
    void Refresh();
    std::string text_;
    bool focused_ = false;
    bool caretShown_ = false;
};

}  // namespace hideout
