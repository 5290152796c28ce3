/*
 * Saves the active video page and then the attribute read from it, before the program sets its
 * own.
 */
#include "setup/pc/video.h"
#include "setup/ui/crit_error.h"
#include "setup/ui/screen.h"

void InitScreen() {
  VideoPage = VideoActivePage();
  StartAttr = VideoReadCell(VideoPage).attr;
  InstallCritErrorHandler();
  TextAttr = 0x1F;
}
