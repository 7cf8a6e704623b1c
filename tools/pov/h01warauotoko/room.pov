// The six-mat room of the flat in the morning: the curtains drawn, the sun coming
// through them, the futon still laid out where I slept in it.
// Settings: none yet (Morning 1 is the only light there is).
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

global_settings { assumed_gamma 1.0 max_trace_level 5 ambient_light 0 }

PortraitCam(<-0.9, 1.15, -1.6>, <0.35, 0.7, 2.2>, 58)

// the morning, as it comes through the curtains: a broad soft light just inside them
Lamp(<0.4, 1.45, 2.0>, rgb <1.5, 1.32, 1.05>, 1.2, 2.0)
Fill(<-1, 2, -1.5>, rgb <0.05, 0.05, 0.06>)

// walls, ceiling, the window wall with its opening
difference {
  box { <-1.9, -0.1, -2.5>, <1.9, 2.45, 2.62> }
  box { <-1.8, 0, -2.6>, <1.8, 2.4, 2.5> }
  box { <-0.6, 0.8, 2.4>, <1.4, 2.1, 2.8> }
  T_Plaster(rgb <0.55, 0.5, 0.42>)
}
// tatami, six mats with their dark borders
#for (I, 0, 2)
  #for (J, 0, 1)
    box { <-1.8 + J * 1.8, -0.1, -2.5 + I * 1.67>, <-0.0 + J * 1.8, 0, -0.83 + I * 1.67>
      T_Tatami(rgb <0.5, 0.45, 0.3>) }
    box { <-1.8 + J * 1.8, 0, -2.5 + I * 1.67>, <-1.8 + J * 1.8 + 0.03, 0.004, -0.83 + I * 1.67> T_Cloth(rgb <0.06, 0.07, 0.05>) }
  #end
#end
// the window: frame, glass behind, the bright morning beyond
box { <-0.6, 0.8, 2.55>, <1.4, 2.1, 2.58> texture { pigment { rgbf <0.95, 0.97, 1, 0.9> } finish { ambient 0 diffuse 0 } } }
box { <-3, -2, 3.6>, <4, 5, 3.7> texture { pigment { rgb <1, 0.97, 0.9> } finish { ambient 0 emission 1.4 diffuse 0 } } }
// the curtains: two folded cloths that let the light through
#macro Curtain(X0, X1, Ph)
  intersection {
    box { <X0, 0.75, 2.25>, <X1, 2.15, 2.45> }
    // the folds: a plane pushed in and out by a sine
    isosurface {
      function { z - 2.35 - 0.05 * sin((x + Ph) * 25) - 0.01 * sin(y * 7 + x * 3) }
      contained_by { box { <X0 - 0.01, 0.74, 2.2>, <X1 + 0.01, 2.16, 2.5> } }
      max_gradient 4
    }
    // lit from behind: the cloth itself glows, brighter where the folds face the sun
    texture { pigment { gradient z scale 0.1 colour_map { [0 rgb <1, 0.88, 0.66>] [1 rgb <0.8, 0.66, 0.46>] } translate z * 0.05 }
      normal { bumps 0.1 scale 0.002 } finish { ambient 0 diffuse 0.2 emission 1.1 } }
    no_shadow
  }
#end
Curtain(-0.68, 0.28, 0)
Curtain(0.48, 1.48, 0.3)
// the curtain rail
cylinder { <-0.8, 2.17, 2.33>, <1.6, 2.17, 2.33>, 0.012 T_Metal(rgb 0.6) }

// the futon: a mattress, the quilt thrown back, the pillow
union {
  box { <-0.5, 0, -0.1>, <0.5, 0.09, 1.9> }
  T_Cloth(rgb <0.72, 0.7, 0.66>)
  rotate y * 8 translate <-0.1, 0, -1.2>
}
object {
  isosurface {
    function { y - 0.1 - 0.06 * sin(x * 6 + z * 2) * sin(z * 4) - 0.08 * exp(-pow((z - 0.5) * 3, 2)) }
    contained_by { box { <-0.55, 0, -0.1>, <0.55, 0.3, 1.2> } }
    max_gradient 3
  }
  T_Cloth(rgb <0.45, 0.5, 0.58>)
  rotate y * 8 translate <-0.08, 0.01, -1.15>
}
sphere { 0, 1 scale <0.3, 0.08, 0.16> rotate y * 8 translate <0.1, 0.14, 0.55> T_Cloth(rgb <0.8, 0.76, 0.68>) }
// a low table and the phone left on the mat
box { <0.6, 0, 0.5>, <1.5, 0.34, 1.2> T_Wood(rgb <0.3, 0.19, 0.1>) }
box { <0.35, 0, -0.6>, <0.42, 0.012, -0.47> rotate y * 20 texture { pigment { rgb 0.02 } finish { F_Metal } } }
