// The host activity's native methods implemented by the game: "logView", "hiddeMessage" and
// "TitleBack". Each sets one host command flag and flushes the stored settings, and does
// nothing else, so it is safe on the host's own thread.
#pragma once

void registerNativeMethods();
