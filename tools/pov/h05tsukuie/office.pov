// The small estate agent's by the station, on a quiet afternoon: two steel desks, the
// old air conditioner high on the wall, fluorescent tubes, shelves of binders, a board
// of notices and the town map, and through the window the station square in the sun.
// Nobody in it. Nothing readable anywhere: the sheets are blank, the map is lines.
// Settings: none.
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare R = seed(202);
#declare RoomW = 5.0;     // x
#declare RoomD = 6.0;     // z; the window wall is at z = RoomD
#declare CeilY = 2.5;

PortraitCam(<0.5, 2.25, -0.6>, <2.9, 0.2, 4.6>, 60)

// ---------------------------------------------------------------- light
// the afternoon sun through the window, low from the right, and the bright square outside
Sun(<-0.5, 0.55, 1>, rgb <1.6, 1.35, 1.0>)
// the tubes overhead, on all day
#for (K, 0, 1)
  light_source { <1.6 + K * 1.8, CeilY - 0.08, 2.8> colour rgb <0.55, 0.6, 0.58>
    area_light x * 0.1, z * 1.1, 2, 5 adaptive 1 fade_distance 2.2 fade_power 2 }
#end
Fill(<2.5, 2, 1>, rgb <0.05, 0.05, 0.05>)

// ---------------------------------------------------------------- the room
#declare WallTex = texture {
  pigment { bozo turbulence 0.5 scale 0.6 colour_map { [0 rgb <0.55, 0.53, 0.47>] [1 rgb <0.6, 0.58, 0.51>] } }
  normal { bumps 0.08 scale 0.01 } finish { F_Matte } }
difference {
  box { <-0.1, -0.1, -1>, <RoomW + 0.1, CeilY + 0.1, RoomD + 0.1> }
  box { <0, 0, -1.1>, <RoomW, CeilY, RoomD> }
  box { <1.2, 0.9, RoomD - 0.2>, <4.6, 2.2, RoomD + 0.3> }   // the window
  texture { WallTex }
}
// the floor: worn vinyl tiles
box { <0, -0.1, -1>, <RoomW, 0, RoomD>
  texture { pigment { checker rgb <0.36, 0.34, 0.3>, rgb <0.32, 0.3, 0.27> scale 0.3 }
    normal { bumps 0.1 scale 0.02 } finish { ambient 0 diffuse 0.7 specular 0.2 roughness 0.02 } } }
// the ceiling boards and the two tube fittings
box { <0, CeilY - 0.01, -1>, <RoomW, CeilY, RoomD>
  texture { pigment { granite scale 0.05 colour_map { [0 rgb 0.6] [1 rgb 0.66] } } finish { F_Matte } } }
#for (K, 0, 1)
  union {
    box { <-0.09, -0.05, -0.65>, <0.09, 0, 0.65> T_PaintedSteel(rgb <0.7, 0.7, 0.68>, 0.05) }
    cylinder { <0, -0.07, -0.6>, <0, -0.07, 0.6>, 0.014
      texture { pigment { rgb 1 } finish { ambient 0 diffuse 0 emission 2.2 } } no_shadow }
    translate <1.6 + K * 1.8, CeilY, 2.8>
  }
#end
// the window frame, its blind drawn up, and the glass
union {
  box { <1.15, 0.85, RoomD - 0.08>, <4.65, 0.9, RoomD + 0.02> }
  box { <1.15, 2.2, RoomD - 0.08>, <4.65, 2.25, RoomD + 0.02> }
  #for (X, 1.15, 4.65, 1.15)
    box { <X, 0.9, RoomD - 0.06>, <X + 0.05, 2.2, RoomD> }
  #end
  box { <1.15, 2.05, RoomD - 0.12>, <4.65, 2.2, RoomD - 0.06> }
  T_Metal(rgb <0.62, 0.63, 0.62>)
}
box { <1.2, 0.9, RoomD - 0.03>, <4.6, 2.2, RoomD - 0.025>
  texture { pigment { rgbf <0.9, 0.95, 0.95, 0.92> } finish { ambient 0 diffuse 0 reflection 0.05 } } }
// outside: the station square in the sun, far off and out of focus, only shapes and light
union {
  box { <-20, -1, RoomD + 8>, <30, 0.6, RoomD + 30> texture { pigment { rgb <0.6, 0.57, 0.5> } finish { ambient 0 diffuse 0 emission 1.2 } } }
  box { <-10, 0.6, RoomD + 22>, <3, 4.5, RoomD + 24> texture { pigment { rgb <0.75, 0.72, 0.66> } finish { ambient 0 diffuse 0 emission 1.1 } } }
  box { <3.5, 0.6, RoomD + 20>, <14, 3.2, RoomD + 22> texture { pigment { rgb <0.55, 0.58, 0.6> } finish { ambient 0 diffuse 0 emission 0.9 } } }
  box { <-4, 4.5, RoomD + 22.5>, <1, 5.2, RoomD + 23> texture { pigment { rgb <0.5, 0.5, 0.52> } finish { ambient 0 diffuse 0 emission 0.8 } } }
  box { <-30, 0.6, RoomD + 50>, <40, 60, RoomD + 51> texture { pigment { gradient y scale 60 colour_map { [0 rgb <1.1, 1.05, 0.95>] [0.4 rgb <0.75, 0.85, 1.0>] } } finish { ambient 0 diffuse 0 emission 1.3 } } }
  // a bus stop's roof, a pole, a parked taxi: blobs of colour
  box { <6, 0.6, RoomD + 12>, <9, 2.5, RoomD + 13> texture { pigment { rgb <0.3, 0.32, 0.3> } finish { ambient 0 diffuse 0 emission 0.8 } } }
  superellipsoid { <0.3, 0.3> scale <1.2, 0.5, 0.6> translate <-2.5, 1.0, RoomD + 11> texture { pigment { rgb <0.8, 0.7, 0.3> } finish { ambient 0 diffuse 0 emission 1.0 } } }
  cylinder { <1.5, 0.6, RoomD + 10>, <1.5, 6, RoomD + 10>, 0.1 texture { pigment { rgb 0.4 } finish { ambient 0 diffuse 0 emission 0.8 } } }
  no_shadow
}

// ---------------------------------------------------------------- furniture
#declare SteelGrey = rgb <0.45, 0.47, 0.46>;
#macro Desk(P, Turn)
  union {
    box { <-0.7, 0.7, -0.4>, <0.7, 0.73, 0.4> T_PaintedSteel(rgb <0.52, 0.54, 0.5>, 0.02) }
    box { <-0.68, 0.71, -0.38>, <0.68, 0.735, 0.38> texture { pigment { rgb <0.2, 0.24, 0.2> } finish { ambient 0 diffuse 0.5 specular 0.3 roughness 0.02 } } }
    box { <0.2, 0, -0.38>, <0.68, 0.7, 0.38> T_PaintedSteel(SteelGrey, 0.05) }
    #for (K, 0, 2)
      box { <0.22, 0.06 + K * 0.21, -0.4>, <0.66, 0.24 + K * 0.21, -0.38> T_PaintedSteel(SteelGrey * 1.05, 0.03) }
      box { <0.38, 0.18 + K * 0.21, -0.42>, <0.5, 0.2 + K * 0.21, -0.4> T_Metal(rgb 0.6) }
    #end
    box { <-0.68, 0, -0.38>, <-0.64, 0.7, 0.38> T_PaintedSteel(SteelGrey, 0.05) }
    rotate y * Turn translate P
  }
#end
Desk(<2.0, 0, 3.0>, 0)
Desk(<3.5, 0, 3.0>, 0)
// a telephone and a tray of papers on them, a lamp
box { <1.6, 0.735, 2.75>, <1.82, 0.8, 2.95> texture { pigment { rgb <0.75, 0.72, 0.62> } finish { F_Satin } } }
box { <3.2, 0.735, 2.8>, <3.6, 0.76, 3.1> T_Paper(rgb <0.8, 0.79, 0.74>) }
box { <2.3, 0.735, 2.85>, <2.55, 0.75, 3.15> T_Paper(rgb <0.78, 0.77, 0.72>) }
// the chairs, pushed in
#macro Chair(P)
  union {
    box { <-0.22, 0.42, -0.22>, <0.22, 0.48, 0.22> T_Cloth(rgb <0.15, 0.17, 0.22>) }
    box { <-0.2, 0.55, 0.2>, <0.2, 0.92, 0.25> T_Cloth(rgb <0.15, 0.17, 0.22>) }
    cylinder { <0, 0.05, 0>, <0, 0.42, 0>, 0.025 T_Metal(rgb 0.5) }
    #for (K, 0, 4)
      cylinder { <0, 0.05, 0>, vrotate(<0.28, 0.04, 0>, y * K * 72), 0.02 T_Metal(rgb 0.4) }
    #end
    translate P
  }
#end
Chair(<2.0, 0, 2.45>)
Chair(<3.55, 0, 2.5>)
// the air conditioner, old and yellowed, high on the left wall
union {
  superellipsoid { <0.15, 0.15> scale <0.14, 0.16, 0.45> }
  box { <-0.15, -0.15, -0.42>, <-0.13, -0.08, 0.42> texture { T_Black } }
  #for (K, 0, 5)
    box { <-0.145, -0.13 + K * 0.01, -0.4>, <-0.14, -0.125 + K * 0.01, 0.4> T_Metal(rgb 0.4) }
  #end
  texture { pigment { rgb <0.72, 0.7, 0.6> } normal { bumps 0.05 scale 0.01 } finish { F_Satin } }
  translate <0.16, 2.15, 3.6>
}
// shelves of binders along the left wall: spines in faded colours, nothing written
union {
  box { <0, 0, 4.2>, <0.38, 1.9, 5.8> T_PaintedSteel(rgb <0.5, 0.51, 0.48>, 0.03) }
  #for (S, 0, 3)
    #local Y = 0.08 + S * 0.46;
    #local Z = 4.25;
    #while (Z < 5.72)
      #local Wd = 0.05 + rand(R) * 0.03;
      #local C = rgb <0.2 + rand(R) * 0.4, 0.2 + rand(R) * 0.3, 0.2 + rand(R) * 0.35>;
      box { <0.38, Y, Z>, <0.4, Y + 0.3 + rand(R) * 0.04, Z + Wd> texture { pigment { C } finish { F_Satin } } }
      // a blank label on each spine
      box { <0.4, Y + 0.2, Z + 0.008>, <0.402, Y + 0.26, Z + Wd - 0.008> T_Paper(rgb <0.85, 0.84, 0.8>) }
      #local Z = Z + Wd + 0.004;
    #end
  #end
}
// the board on the right wall: blank notice sheets and the town map, lines only
union {
  box { <RoomW - 0.03, 1.0, 1.2>, <RoomW, 1.9, 3.4> texture { pigment { rgb <0.55, 0.42, 0.28> } normal { bumps 0.4 scale 0.005 } finish { F_Matte } } }
  #for (I, 0, 2)
    #for (J, 0, 1)
      box { <RoomW - 0.035, 1.1 + J * 0.4, 1.3 + I * 0.32>, <RoomW - 0.03, 1.4 + J * 0.4, 1.52 + I * 0.32> T_Paper(rgb <0.86, 0.85, 0.8>) }
    #end
  #end
  // the map: pale paper crossed by roads and a river, too far and soft to read
  box { <RoomW - 0.035, 1.1, 2.35>, <RoomW - 0.03, 1.8, 3.3>
    texture { pigment { crackle scale 0.08 colour_map { [0 rgb <0.45, 0.42, 0.36>] [0.06 rgb <0.8, 0.78, 0.7>] [1 rgb <0.83, 0.8, 0.72>] } } finish { F_Matte } }
    texture { pigment { wrinkles scale <0.6, 0.3, 0.4> colour_map { [0.45 rgbt 1] [0.5 rgbt <0.45, 0.6, 0.75, 0.3>] [0.55 rgbt 1] } } finish { F_Matte } } }
}
// a water cooler, a coat stand
cylinder { <4.5, 0, 5.4>, <4.5, 1.0, 5.4>, 0.16 T_PaintedSteel(rgb <0.8, 0.8, 0.78>, 0.02) }
cylinder { <4.5, 1.0, 5.4>, <4.5, 1.38, 5.4>, 0.13 texture { pigment { rgbf <0.6, 0.75, 0.85, 0.7> } finish { ambient 0 diffuse 0.3 specular 0.5 roughness 0.01 } } }
