// What the command line needs of the console it runs in: whether standard error is a
// terminal (for the progress line), and Ctrl-C as the Esc of the wizard.
//
// One implementation per system: console_posix.cpp (isatty, SIGINT) and
// console_win32.cpp (_isatty, SetConsoleCtrlHandler, which also reports closing the
// console window).
#pragma once

namespace hrefwise::cli {

// Readies the console for the program's output: on Windows its output code page becomes
// UTF-8, the encoding of every text the program prints.
void PrepareConsole();

bool StandardErrorIsTerminal();

// Ctrl-C stands for Esc from this call on: each press is recorded for the next poll
// instead of ending the program. A request to end and a closed terminal are recorded the
// same way (SIGTERM and SIGHUP; on Windows Ctrl-Break and closing the console, where the
// program has the few seconds the system allows to stop at its next poll).
void CatchInterrupts();
// True once for each recorded Ctrl-C since the last call.
bool TakeInterrupt();

}  // namespace hrefwise::cli
