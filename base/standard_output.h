// standard_output.h - results printed on standard output, and whether they got there.
//
// A program that prints a result (a table, its usage) must not end as if it had when
// standard output was closed or a full disk is behind it.
//
//   GuardStandardStreams();                 // first thing in main
//   std::printf(...);
//   if (!StandardOutputWritten()) ...       // say so on standard error, exit 255
#pragma once

// Gives a closed standard input, output or error /dev/null, so that no file the program
// opens later takes its number and receives what was meant for the terminal. A closed
// standard output stays one that cannot be written.
void GuardStandardStreams();

// Flushes standard output: false when anything written to it so far did not get there.
bool StandardOutputWritten();
