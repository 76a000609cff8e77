/*
 * Edits one line of text held in text_ and mirrors it, with a caret, into the label. Typed input
 * and SetText both pass through Filter, and listeners hear only of text that differs from the
 * stored one. Focus is kept both here and in the UI system, so activating and deactivating update
 * the two together.
 */
#include "engine/ui/input_field.h"

#include <cctype>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace hideout {

std::string InputField::Filter(const std::string& in) const {
    std::string out;
    out.reserve(in.size());
    for (char ch : in) {
        if (ch == '\n' || ch == '\r') continue;
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = std::isdigit(static_cast<unsigned char>(ch)) != 0;
            // A minus counts only while nothing has been kept yet: "1-2" becomes "12", while "-5"
            // stays.
            const bool sign = ch == '-' && out.empty();
            if (!digit && !sign) continue;
        }
        out += ch;
    }
    if (characterLimit > 0 && int(out.size()) > characterLimit) out.resize(size_t(characterLimit));
    return out;
}

void InputField::SetText(const std::string& text) {
    const std::string filtered = Filter(text);
    if (filtered == text_) return;
    text_ = filtered;
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    UiSystem::Get(GetWorld()).SetFocus(this);
    focused_ = true;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the focus is given up, so a nested call returns at the guard above and
    // onEndEdit is raised once.
    focused_ = false;
    if (UiSystem::Get(GetWorld()).FocusedInputField() == this) UiSystem::Get(GetWorld()).SetFocus(nullptr);
    Refresh();
    onEndEdit.Raise(text_);
}

void InputField::ProcessTyping(const std::string& typed, bool backspace, bool enter) {
    if (!focused_) return;
    std::string next = text_;
    if (backspace && !next.empty()) {
        // Remove one whole UTF-8 code point.
        size_t cut = next.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        // In valid UTF-8 cut now sits on a lead byte, as continuation bytes match 10xxxxxx; a
        // two-byte character loses both bytes.
        next.resize(cut);
    }
    next += typed;
    SetText(next);
    // Backspace applies before the typed text, and the edit is stored before Enter ends it, so
    // onEndEdit carries this frame's typing.
    if (enter) DeactivateInputField();
}

void InputField::Start() { Refresh(); }

void InputField::LateUpdate() {
    // Caret blink: touch the label only when the caret turns on or off.
    const bool caretOn = focused_ && std::fmod(GetWorld().time.unscaledTime, 1.0) < 0.5;
    if (caretOn != caretShown_) Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable() && !focused_) ActivateInputField();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        // A caret after the text while focused, blinking twice a second (unscaled time).
        const bool caretOn = focused_ && std::fmod(GetWorld().time.unscaledTime, 1.0) < 0.5;
        t->text = caretOn ? text_ + "|" : text_;
        caretShown_ = caretOn;
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace hideout
