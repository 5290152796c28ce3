// The recorded answers the drive and image figures replay: the demo's
// install to C:\TIDEPOOL, then leaving.
#pragma once

inline constexpr const char kDemoInstallSteps[] =
    "choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk\n"
    "type Please enter the Destination Drive and Path below: -> C:\\TIDEPOOL\n"
    "press \"TIDEPOOL\" directory doesn't exist -> Y\n"
    "press \"Tidepool Explorer\" has been installed. -> Enter\n"
    "press Specify Hardware Configuration -> Esc\n"
    "press A graphics mode has not been selected -> Y\n";
