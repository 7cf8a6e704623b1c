// The title screen: the front door of episode 1's flat seen from far back in the dark
// kitchen passage, standing open on its chain, the walkway lamp outside showing in the
// gap and under the leaf. The door sits between the game's name above it and the
// start button over its lower half; the light it lets in falls on the genkan below.
// Settings: those of h01warauotoko/door.pov (Open, Chain, Blocked, Thumb ...); its
// cameras are not used.
#declare View = -1;
#include "../h01warauotoko/door.pov"

PortraitCam(<-0.08, 1.27, -4.0>, <0.06, 1.27, 0>, 39)

// the kitchen window off to the left, before dawn: a cold glow a little way along the
// passage, so its walls and ceiling frame the door instead of leaving it on a flat
Lamp(<-0.85, 1.5, -2.0>, rgb <0.07, 0.075, 0.11>, 0.4, 0.9)
