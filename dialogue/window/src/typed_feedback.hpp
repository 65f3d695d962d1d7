#pragma once
// Echo and beeps of typed and pasted input: the line input's view of the
// frame's console window.

#include "dialogue_window/ConsoleFrame.hpp"

#include <string_view>

namespace dialogue_window {

class ConsoleFrame::typed_feedback : public input_feedback {
public:
    explicit typed_feedback(ConsoleFrame& frame) noexcept : frame_(frame) {}

    void echo_typed(std::string_view text) override;
    void echo_pasted(std::string_view text) override;
    bool erase_back() override;
    void beep() override;
    void input_state_changed() override;

private:
    ConsoleFrame& frame_;
};

}  // namespace dialogue_window
