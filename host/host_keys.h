// The keys every screen with a host menu handles alike: the menu key asks the host for its
// menu with the screen's scene code; the back key opens the platform message box that the host
// takes as its exit command.
#pragma once

void handleHostKey(int code, int sceneCode);
