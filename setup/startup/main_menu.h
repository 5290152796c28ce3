// The main menu of setup: the program's entry after main().
#pragma once

// Runs ProgramInit, builds the main menu and loops on it; leaves only
// through ExitToDos.
[[noreturn]] void MainMenu();

// Asks "Do you want to exit to DOS? (Y or N)"; on Y saves and ends the
// program, otherwise returns.
void ConfirmExit();
