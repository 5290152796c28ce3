// The install flow: ask for a destination and check it, write the launch
// files, copy the added files and say how to start the product.
#pragma once

#include <cstdint>

// The whole flow, from the main menu's entries 8 and 9 and the "Install"
// switch. Nonzero when every step ran: the destination is then the current
// directory. 0 when the flow was abandoned: the drive and directory current
// at the start are current again. After the space warning the program ends
// here, saving the configuration.
int16_t RunInstall();

// The destination window, until CheckDestination accepts or InstallContinue
// is cleared.
void AskDestination();

// The final window; waits for Enter.
void ShowInstalledMessage();
