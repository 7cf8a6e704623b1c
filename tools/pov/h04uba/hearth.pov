// The sunken hearth of the living room at night: embers and small flames in the ash, an
// iron kettle hanging over them from its hook, and across the fire the grandfather,
// sitting cross-legged, feeding the twigs in one by one. The fire is the only light.
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "functions.inc"
#include "uba.inc"
#include "twig.inc"
#include "hunched.inc"

global_settings { assumed_gamma 1.0 max_trace_level 8 ambient_light 0 }
#declare R = seed(404);

// the hearth: a square of ash sunk in the boards, its wooden rim, the fire in its middle
#declare HS = 0.9;
#declare Fire = <0, 0.02, 0>;
PortraitCam(<-0.08, 0.5, -1.5>, <0.02, 0.22, 0.45>, 50)

// the floor of boards round it, the rim, the ash
union {
  difference {
    box { <-4, -0.3, -4>, <4, 0, 5> }
    box { <-HS / 2, -0.4, -HS / 2>, <HS / 2, 0.01, HS / 2> }
    T_OldBoards(rgb <0.2, 0.13, 0.08>, 0.2, 0, 2)
  }
  difference {
    box { <-HS / 2 - 0.09, -0.05, -HS / 2 - 0.09>, <HS / 2 + 0.09, 0.02, HS / 2 + 0.09> }
    box { <-HS / 2, -0.4, -HS / 2>, <HS / 2, 0.1, HS / 2> }
    T_OldBoards(rgb <0.16, 0.09, 0.05>, 1, 0, 2)
    texture { pigment { rgbt 1 } finish { ambient 0 diffuse 0 specular 0.3 roughness 0.01 } }
  }
  // ash, grey and soft, heaped a little towards the middle
  height_field {
    function 200, 200 { 0.5 + 0.3 * exp(-(pow(x - 0.5, 2) + pow(y - 0.5, 2)) * 14) + 0.05 * f_noise3d(x * 30, y * 30, 0) }
    smooth scale <HS, 0.08, HS> translate <-HS / 2, -0.09, -HS / 2>
    texture { pigment { granite scale 0.03 colour_map { [0 rgb 0.2] [1 rgb 0.3] } } normal { bumps 0.4 scale 0.004 } finish { ambient 0 diffuse 0.8 } }
  }
}
// the embers: lumps of charcoal glowing from within, black where they have cooled
#for (I, 0, 30)
  #local P = Fire + <rand(R) - 0.5, 0, rand(R) - 0.5> * 0.22;
  sphere { P, 0.012 + rand(R) * 0.018 scale <1.4, 0.7, 1.1>
    texture { pigment { granite scale 0.01 colour_map { [0 rgb <1, 0.35, 0.05>] [0.45 rgb <0.5, 0.08, 0.01>] [0.6 rgb 0.01] [1 rgb 0.02] } }
      finish { ambient 0 diffuse 0.3 emission 1.6 } } no_shadow }
#end
// the twigs laid on the fire, some burnt through, some just caught
#for (I, 0, 7)
  object { SnappedTwig(0.2 + rand(R) * 0.1, 0.01, 1040 + I) rotate y * (I * 47 + rand(R) * 20) rotate z * (rand(R) * 20 - 10)
    translate Fire + <rand(R) - 0.5, 0.02, rand(R) - 0.5> * 0.12 }
#end
// small flames licking up from the twigs: glowing gas, brightest at the root
#for (I, 0, 4)
  #local P = Fire + <rand(R) - 0.5, 0.02, rand(R) - 0.5> * 0.14;
  #local Ht = 0.07 + rand(R) * 0.08;
  sphere { 0, 1 scale <0.03, Ht, 0.03> translate P + y * Ht * 0.8
    hollow no_shadow
    texture { pigment { rgbt 1 } }
    interior { media { emission rgb <1.6, 0.6, 0.12> * 6
      density { spherical turbulence 0.4 omega 0.6 lambda 2 scale <1, 1, 1>
        colour_map { [0 rgb 0] [0.3 rgb <0.4, 0.08, 0.01>] [0.7 rgb <1, 0.5, 0.1>] [1 rgb <1, 0.85, 0.5>] } }
      method 3 samples 12, 12 } }
  }
#end
// the fire's light: warm and low, flickering up from the middle
light_source { Fire + y * 0.1 colour rgb <2.0, 0.85, 0.32>
  area_light x * 0.18, z * 0.18, 4, 4 adaptive 1 circular orient fade_distance 0.45 fade_power 2 }
light_source { Fire + <0.05, 0.05, 0.04> colour rgb <0.6, 0.18, 0.04> fade_distance 0.3 fade_power 2 }

// the hook: a bamboo pole down from the dark, the wooden fish that holds it, the kettle
union {
  cylinder { <0, 0.5, 0.02>, <0, 2.6, 0.02>, 0.018 T_OldBoards(rgb <0.12, 0.08, 0.04>, 1, 1, 0) }
  box { <-0.12, 0.9, 0.01>, <0.12, 1.0, 0.035> T_OldBoards(rgb <0.14, 0.09, 0.05>, 1, 0, 1) }
  torus { 0.03, 0.004 rotate x * 90 translate <0, 0.6, 0.02> T_Metal(rgb 0.08) }
  // the iron kettle, round and squat, its lid and its bail handle
  lathe { cubic_spline 8, <0, 0.3>, <0, 0.32>, <0.1, 0.32>, <0.13, 0.38>, <0.11, 0.46>, <0.04, 0.48>, <0, 0.5>, <0, 0.52>
    texture { pigment { granite scale 0.01 colour_map { [0 rgb 0.02] [1 rgb 0.06] } } normal { bumps 0.8 scale 0.004 } finish { ambient 0 diffuse 0.6 specular 0.3 roughness 0.02 } } }
  torus { 0.11, 0.004 rotate z * 90 scale <1, 1.1, 1> translate y * 0.5 T_Metal(rgb 0.05) }
  cylinder { <0.11, 0.4, 0>, <0.19, 0.46, 0>, 0.012 T_Metal(rgb 0.05) }
  translate Fire + y * 0.17
}

// the grandfather across the fire: cross-legged, bent forward, feeding a twig in;
// the kettle hides his face, the fire finds his hand and his knees
object { Grandfather(0, rgb <0.025, 0.022, 0.02>) rotate y * 180 translate <0.03, 0, HS / 2 + 0.4> }

// the dark room: far walls just touched by the glow
box { <-4, 0, 3.5>, <4, 3, 3.6> T_Plaster(rgb <0.25, 0.2, 0.15>) }
box { <-3, 0, -4>, <-2.9, 3, 5> T_Plaster(rgb <0.25, 0.2, 0.15>) }
