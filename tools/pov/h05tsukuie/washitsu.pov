// The eight-mat room on the ground floor, seen from the fusuma I opened from the hallway.
// The rain shutters are shut; one gap lets in a single thin beam of the sunset, dust
// turning in it. The tokonoma in the far wall, and beside it the old upright piano
// under a white cloth. Nobody.
// Settings: none (the one moment it is shown).
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare R = seed(2404);
#declare RoomW = 3.6;     // x
#declare RoomD = 3.6;     // z
#declare CeilY = 2.4;
#declare Gap = <0, 1.75, 1.35>;        // where the beam comes through the shutters (west wall, x = 0)
#declare Spot = <2.05, 0, 2.45>;       // where it lands on the mats, before the piano

PortraitCam(<3.2, 1.45, -0.4>, <1.45, 1.25, 3.4>, 58)

// ---------------------------------------------------------------- light
// the sunset through one gap of the shutters: a thin beam, sharp edged
light_source { Gap + (Gap - Spot) * 20 colour rgb <30, 9, 2.6>
  spotlight point_at Spot radius 0.55 falloff 0.75 tightness 0
  media_interaction on }
// what the beam throws back off the mats: a faint warm glow on everything
Lamp(Spot + <0, 0.25, 0>, rgb <0.09, 0.035, 0.015>, 0.6, 1.6)
// and the grey of the hallway behind me
Fill(<3.3, 1.6, -1>, rgb <0.012, 0.011, 0.011>)

// the beam made visible: the air in it, and the dust turning in it
cylinder { Gap, Spot, 0.09
  pigment { rgbt 1 } hollow
  interior { media { scattering { 1, rgb 0.16 } method 3 intervals 1 samples 12 } }
}
#for (I, 0, 90)
  #local T = 0.08 + rand(R) * 0.84;
  #local P = Gap + (Spot - Gap) * T + <rand(R) - 0.5, rand(R) - 0.5, rand(R) - 0.5> * 0.05;
  sphere { P, 0.0016 + rand(R) * 0.0016 texture { pigment { rgb 0.9 } finish { ambient 0 diffuse 1 } } no_shadow }
#end

// ---------------------------------------------------------------- the room
#declare Wall = texture {
  pigment { granite turbulence 0.3 scale 0.25 colour_map { [0 rgb <0.34, 0.29, 0.21>] [1 rgb <0.41, 0.35, 0.26>] } }
  normal { granite 0.2 scale 0.03 } finish { F_Matte } }
#declare Dark = T_Wood(rgb <0.09, 0.06, 0.04>)
// walls and ceiling; the west wall has the shuttered window, closed but for one gap
difference {
  box { <-0.1, -0.1, -0.2>, <RoomW + 0.1, CeilY + 0.1, RoomD + 0.1> }
  box { <0, 0, -0.3>, <RoomW, CeilY, RoomD> }
  box { <-0.2, 0.35, 0.5>, <0.05, 1.95, 2.9> }
  texture { Wall }
}
// the shutters: boards, one of them warped away from the next
difference {
  union {
    #for (Z, 0.5, 2.9, 0.2)
      box { <-0.14, 0.33, Z>, <-0.12, 1.97, Z + 0.198> }
    #end
  }
  box { <-0.2, 1.2, Gap.z - 0.016>, <0, 2.0, Gap.z + 0.016> }
  T_Wood(rgb <0.1, 0.08, 0.06>)
}
// the paper screens of that window stand open against the wall; their frames
box { <-0.02, 0.33, 0.48>, <0.03, 0.36, 2.92> texture { Dark } }
box { <-0.02, 1.95, 0.48>, <0.03, 1.98, 2.92> texture { Dark } }
// the ceiling of boards, and the lintel beam round the room
box { <0, CeilY - 0.02, -0.2>, <RoomW, CeilY, RoomD>
  texture { pigment { wood scale <0.02, 0.02, 1> rotate y * 90 colour_map { [0 rgb <0.14, 0.1, 0.07>] [1 rgb <0.18, 0.13, 0.09>] } }
    normal { gradient z 0.4 scale 0.35 } finish { F_Matte } } }
box { <0, 1.8, RoomD - 0.06>, <RoomW, 1.86, RoomD> texture { Dark } }
box { <0, 1.8, 0>, <0.06, 1.86, RoomD> texture { Dark } }
#for (X, 0, RoomW, 1.8)
  box { <X - 0.05, 0, RoomD - 0.1>, <X + 0.05, CeilY, RoomD> texture { Dark } }
#end

// the eight mats, faded, with their dark cloth borders
#declare Mat = T_Tatami(rgb <0.42, 0.36, 0.2>)
#macro Tatami(X0, Z0, Long)
  #local S = (Long = 0 ? <1.8, 0.9> : <0.9, 1.8>);
  union {
    box { <X0, -0.05, Z0>, <X0 + S.x, 0, Z0 + S.y> texture { Mat rotate y * (Long = 0 ? 0 : 90) } }
    box { <X0, 0, Z0>, <X0 + S.x, 0.004, Z0 + 0.03> T_Cloth(rgb <0.05, 0.05, 0.04>) }
    box { <X0, 0, Z0 + S.y - 0.03>, <X0 + S.x, 0.004, Z0 + S.y> T_Cloth(rgb <0.05, 0.05, 0.04>) }
  }
#end
Tatami(0, 0, 1)
Tatami(0.9, 0, 0)
Tatami(0.9, 0.9, 0)
Tatami(2.7, 0, 1)
Tatami(0, 1.8, 0)
Tatami(0, 2.7, 0)
Tatami(1.8, 1.8, 1)
Tatami(2.7, 1.8, 1)

// the tokonoma: an alcove in the far wall, its raised board floor, the post beside it
difference {
  box { <1.85, -0.1, RoomD - 0.05>, <RoomW, CeilY, RoomD + 0.8> }
  box { <1.95, 0.12, RoomD - 0.1>, <RoomW - 0.02, 1.8, RoomD + 0.7> }
  texture { Wall }
}
box { <1.95, 0, RoomD - 0.1>, <RoomW, 0.12, RoomD + 0.7> T_Wood(rgb <0.16, 0.1, 0.06>) }
box { <1.95, 0.1, RoomD - 0.1>, <RoomW, 0.13, RoomD - 0.06> texture { Dark } }
cylinder { <1.9, 0, RoomD - 0.05>, <1.9, CeilY, RoomD - 0.05>, 0.06 T_Wood(rgb <0.14, 0.1, 0.07>) }
// an empty hook where a scroll hung, its pale shadow on the wall
box { <2.5, 0.6, RoomD + 0.69>, <3.0, 1.7, RoomD + 0.7> texture { pigment { rgb <0.44, 0.39, 0.3> } finish { F_Matte } } }

// the upright piano against the far wall, under a white cloth that hangs in folds
#declare Cloth = texture {
  pigment { bozo turbulence 0.4 scale 0.3 colour_map { [0 rgb <0.62, 0.6, 0.56>] [1 rgb <0.72, 0.7, 0.66>] } }
  normal { average normal_map { [2 wrinkles 0.6 scale 0.15] [1 bumps 0.1 scale 0.003] } }
  finish { ambient 0 diffuse 0.85 } }
union {
  // the case, rounded by the cloth over it
  superellipsoid { <0.12, 0.12> scale <0.74, 0.6, 0.32> translate <0, 0.64, 0> }
  // the hem, hanging in folds just above the mats
  intersection {
    box { <-0.78, 0.14, -0.36>, <0.78, 0.5, 0.36> }
    isosurface {
      function { max(abs(x) - 0.755 - 0.02 * sin(z * 23 + 1.3) * (0.5 + 0.5 * sin(z * 9 + y * 6)),
                     abs(z) - 0.335 - 0.02 * sin(x * 19 + 0.4 * sin(x * 5)) * (0.5 + 0.5 * sin(x * 7 - y * 8))) }
      contained_by { box { <-0.8, 0.13, -0.38>, <0.8, 0.51, 0.38> } }
      max_gradient 2
    }
  }
  texture { Cloth }
  translate <0.95, 0, RoomD - 0.4>
}
// its feet and the pedals show under the hem
union {
  box { <0.25, 0, RoomD - 0.62>, <0.33, 0.14, RoomD - 0.12> }
  box { <1.57, 0, RoomD - 0.62>, <1.65, 0.14, RoomD - 0.12> }
  #for (K, -1, 1)
    box { <0.95 + K * 0.09 - 0.02, 0.05, RoomD - 0.78>, <0.95 + K * 0.09 + 0.02, 0.07, RoomD - 0.6> T_Metal(rgb <0.5, 0.42, 0.25>) }
  #end
  T_Wood(rgb <0.05, 0.03, 0.02>)
}
// a low table pushed against the wall, a cushion
box { <2.6, 0, 0.3>, <3.4, 0.33, 1.1> T_Wood(rgb <0.12, 0.07, 0.04>) }
superellipsoid { <0.3, 0.3> scale <0.26, 0.05, 0.26> translate <2.2, 0.05, 1.5> T_Cloth(rgb <0.25, 0.07, 0.06>) }
