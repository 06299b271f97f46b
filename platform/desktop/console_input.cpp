/*
 * Joins the window's events and standard input's terminal into one keyboard. Keys are read from
 * the terminal only, while discarding clears both.
 */
#include "platform/console_input.h"

#include <unistd.h>

#include "platform/desktop/console_terminal.h"
#include "platform/desktop/display_window.h"

bool KeyWaiting() { return WindowKeyWaiting() || TerminalKeyWaiting(STDIN_FILENO); }

int ReadKey() { return TerminalReadKey(STDIN_FILENO); }

void HideTypedKeys() { TerminalKeyMode(STDIN_FILENO); }

void DiscardWaitingKeys() {
  DiscardWindowKeys();
  TerminalDiscardInput(STDIN_FILENO);
}
