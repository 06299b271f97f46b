/*
 * Answers whether a key waits from the window and the terminal, and reads keys from standard input
 * only.
 */
#include "platform/console_input.h"

#include <unistd.h>

#include "platform/console_terminal.h"
#include "platform/display_window.h"

bool KeyWaiting() { return WindowKeyWaiting() || TerminalKeyWaiting(STDIN_FILENO); }

int ReadKey() { return TerminalReadKey(STDIN_FILENO); }
