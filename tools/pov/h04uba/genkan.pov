// Now: the entrance of my own flat at night, seen low from the hallway. A grey steel
// front door, shut; my shoes on the tiles; and snapped twigs laid one after another, a
// step apart, from the door, up over the step and along the boards towards me.
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "uba.inc"
#include "twig.inc"

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare DoorZ = 2.6;      // the door's plane; the hallway runs back towards -z
#declare Step = 0.16;      // the hallway floor above the entrance tiles
#declare Edge = DoorZ - 1.1;
#declare GW = 1.25;        // width of the entrance, x from -GW/2 to GW/2
PortraitCam(<0.08, Step + 0.46, -0.45>, <0, 0.5, DoorZ>, 54)

// the one light: a small downlight over the entrance, dimmed
light_source { <0, 2.38, DoorZ - 0.55> colour rgb <1.1, 0.95, 0.75> * 0.9
  spotlight point_at <0, 0, DoorZ - 0.6> radius 35 falloff 70 tightness 2
  area_light x * 0.08, z * 0.08, 3, 3 adaptive 1 circular orient fade_distance 1.8 fade_power 2 }
sphere { <0, 2.4, DoorZ - 0.55>, 0.04 scale <1, 0.2, 1> texture { pigment { rgb <1, 0.92, 0.75> } finish { ambient 0 diffuse 0 emission 1.2 } } no_shadow }
Fill(<0, 1.5, -2>, rgb <0.004, 0.004, 0.005>)

// walls of white paper, the ceiling, the hallway's boards, the entrance's grey tiles
union {
  difference {
    box { <-GW / 2 - 0.1, -0.2, -3>, <GW / 2 + 0.1, 2.5, DoorZ + 0.1> }
    box { <-GW / 2, -0.3, -3.1>, <GW / 2, 2.45, DoorZ> }
    box { <-0.42, 0, DoorZ - 0.1>, <0.42, 2.02, DoorZ + 0.2> }
    T_Plaster(rgb <0.7, 0.69, 0.66>)
  }
  box { <-GW / 2, -0.2, Edge>, <GW / 2, 0, DoorZ> T_Concrete(rgb <0.34, 0.34, 0.33>) }
  #for (X, -GW / 2, GW / 2, 0.3)
    box { <X - 0.003, 0, Edge>, <X + 0.003, 0.001, DoorZ> T_Concrete(rgb <0.2, 0.2, 0.2>) }
  #end
  #for (Z, Edge, DoorZ, 0.3)
    box { <-GW / 2, 0, Z - 0.003>, <GW / 2, 0.001, Z + 0.003> T_Concrete(rgb <0.2, 0.2, 0.2>) }
  #end
  // the step up: its edge a strip of darker wood
  box { <-GW / 2, -0.2, -3>, <GW / 2, Step, Edge> T_OldBoards(rgb <0.42, 0.32, 0.22>, 0.15, 2, 0) }
  box { <-GW / 2, 0, Edge - 0.06>, <GW / 2, Step + 0.002, Edge + 0.005> T_OldBoards(rgb <0.24, 0.16, 0.1>, 1, 0, 2) }
  // a shoe cupboard on the left, a skirting board
  box { <-GW / 2, 0, Edge + 0.15>, <-GW / 2 + 0.36, 0.95, DoorZ - 0.05> T_OldBoards(rgb <0.55, 0.5, 0.43>, 0.45, 1, 2) }
  box { <-GW / 2 + 0.355, 0.05, Edge + 0.2>, <-GW / 2 + 0.365, 0.9, DoorZ - 0.1> texture { pigment { rgb 0.05 } finish { F_Matte } } }
}
// the door: grey painted steel in its frame, lever, lock, peephole, the door guard
union {
  box { <-0.42, 0, DoorZ - 0.05>, <0.42, 2.02, DoorZ> T_PaintedSteel(rgb <0.4, 0.41, 0.42>, 0.02) }
  difference {
    box { <-0.47, 0, DoorZ - 0.07>, <0.47, 2.07, DoorZ + 0.02> }
    box { <-0.42, -0.1, DoorZ - 0.2>, <0.42, 2.02, DoorZ + 0.2> }
    T_PaintedSteel(rgb <0.34, 0.35, 0.36>, 0.01)
  }
  cylinder { <0.32, 1.0, DoorZ - 0.05>, <0.32, 1.0, DoorZ - 0.1>, 0.012 T_Metal(rgb 0.6) }
  cylinder { <0.32, 1.0, DoorZ - 0.1>, <0.2, 1.0, DoorZ - 0.1>, 0.011 T_Metal(rgb 0.6) }
  box { <0.3, 1.12, DoorZ - 0.058>, <0.34, 1.2, DoorZ - 0.05> T_Metal(rgb 0.55) }
  cylinder { <0, 1.46, DoorZ - 0.056>, <0, 1.46, DoorZ - 0.05>, 0.008 T_Metal(rgb 0.55) }
  box { <0.36, 1.45, DoorZ - 0.07>, <0.44, 1.47, DoorZ - 0.05> T_Metal(rgb 0.5) }
}
// my shoes, side by side on the tiles, toes to the door
#macro Shoe(P, Turn)
  union {
    blob { threshold 0.5
      cylinder { <0, 0.03, -0.1>, <0, 0.035, 0.1>, 0.075, 1 scale <0.75, 0.9, 1> }
      sphere { <0, 0.06, -0.08>, 0.07, 1 }
    }
    box { <-0.045, 0, -0.14>, <0.045, 0.015, 0.14> }
    texture { pigment { rgb 0.025 } finish { ambient 0 diffuse 0.5 specular 0.5 roughness 0.01 } }
    rotate y * Turn translate P
  }
#end
Shoe(<0.22, 0, Edge + 0.42>, 4)
Shoe(<0.34, 0, Edge + 0.44>, -3)

// the twigs: from the door's foot across the tiles, over the step, along the boards
#declare TR = seed(4040);
#declare Path = array[6] { <0.02, 0, DoorZ - 0.2>, <-0.05, 0, DoorZ - 0.75>, <0.04, Step, Edge - 0.1>,
  <-0.03, Step, Edge - 0.62>, <0.04, Step, Edge - 1.12>, <-0.01, Step, Edge - 1.55> }
#for (I, 0, 5)
  object { SnappedTwig(0.26 + rand(TR) * 0.06, 0.017, 4100 + I) rotate y * (90 + rand(TR) * 50 - 25) translate Path[I] + y * 0.001 }
#end
