// console_terminal.h - single-key input from a file descriptor, usually standard input.
//
// A terminal is switched to key mode (no echo, no line editing, one byte is enough)
// the first time it is asked, and switched back by RestoreTerminal, which also runs at
// exit and before SIGINT, SIGTERM, SIGHUP or SIGQUIT end the process. Anything else
// (a pipe, a file) is read as it is.
//
//   bool waiting = TerminalKeyWaiting(STDIN_FILENO);
//   int key = TerminalReadKey(STDIN_FILENO);
#pragma once

// True when fd is a terminal with a byte ready to read; nothing is consumed.
bool TerminalKeyWaiting(int fd);

// One key: its first byte; 0 for an escape sequence (arrows, function keys), whose
// remaining bytes are read too; kNoKey (-1) at end of input or on a read error.
int TerminalReadKey(int fd);

// Puts terminal fd in key mode now rather than when first asked; nothing for a
// descriptor that is not a terminal.
void TerminalKeyMode(int fd);

// Drops whatever was typed on terminal fd and not read yet, a half-typed line included.
void TerminalDiscardInput(int fd);

// Puts the terminal in key mode back the way it was; unread keys are dropped, so the
// key that ended the show does not spill into the shell. Safe to call at any time.
void RestoreTerminal();
