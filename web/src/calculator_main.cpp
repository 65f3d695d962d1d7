// The calculator of the web page: the dialogue, run in the page's console.

#include "dialogue/dialogue.hpp"
#include "web_console_window.hpp"

int main()
{
    web::web_console_window window;
    return dialogue::run_dialogue(window);
}
