// The upper floor of the old house: the corridor from the top of the stairs, fusuma on
// both sides, and at its far end a dark old wooden door. The only light is the grey of
// the dusk through a small frosted window over the stairs behind me.
// Settings (numbers, given with Declare=):
//   View      0 down the corridor from the top of the stairs
//             1 close on the door at its far end
//   Open      how far the door stands open at its edge, metres (0 shut; 0.02 a finger)
//   Slippers  1 a pair of men's slippers set before the door, heels towards me
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Open) #declare Open = 0; #end
#ifndef (Slippers) #declare Slippers = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare CorW = 0.95;     // x from 0 to CorW
#declare CorL = 5.2;      // z from 0 (the top of the stairs) to CorL, the door
#declare CeilY = 2.3;
#declare DoorW = 0.78;
#declare DoorH = 1.85;

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<0.47, 1.5, -0.4>, <0.5, 0.95, CorL>, 48) #break
  #case (1) PortraitCam(<0.84, 1.45, CorL - 1.7>, <0.52, 0.1, CorL - 0.1>, 50) #break
#end

// ---------------------------------------------------------------- light
// the grey dusk through the frosted window behind me, high up over the stairs
SpotLamp(<0.5, 2.1, -0.9>, <0.5, 0.0, CorL * 0.6>, rgb <0.2, 0.21, 0.24>, 14, 30, 0.4, 2.6)
Fill(<0.5, 1.8, 0.5>, rgb <0.004, 0.0042, 0.005>)

// ---------------------------------------------------------------- the corridor
#declare BoardTex = texture {
  pigment { wood turbulence 0.05 scale <0.015, 0.015, 1>
    colour_map { [0 rgb <0.12, 0.08, 0.05>] [0.5 rgb <0.09, 0.06, 0.04>] [1 rgb <0.14, 0.095, 0.06>] } }
  normal { average normal_map { [1 gradient x 0.5 scale 0.13] [1 wood 0.2 scale <0.015, 0.015, 1>] } }
  finish { ambient 0 diffuse 0.6 specular 0.2 roughness 0.03 } }
box { <-0.1, -0.1, -1>, <CorW + 0.1, 0, CorL + 0.1> texture { BoardTex } }
#for (X, 0.13, CorW, 0.13)
  box { <X - 0.002, -0.001, -1>, <X + 0.002, 0.0006, CorL> texture { T_Black } }
#end
// a film of dust on the boards
box { <0, 0.0004, -1>, <CorW, 0.001, CorL>
  texture { pigment { bozo turbulence 0.6 scale 0.1 colour_map { [0 rgbt <0.24, 0.23, 0.21, 0.8>] [1 rgbt <0.27, 0.25, 0.23, 0.6>] } } finish { ambient 0 diffuse 0.8 } } }
#declare Wall = texture {
  pigment { granite turbulence 0.3 scale 0.25 colour_map { [0 rgb <0.3, 0.26, 0.2>] [1 rgb <0.37, 0.32, 0.24>] } }
  normal { granite 0.2 scale 0.03 } finish { F_Matte } }
#declare Dark = T_Wood(rgb <0.08, 0.055, 0.04>)
#declare Fusuma = texture {
  pigment { bozo turbulence 0.5 scale <0.15, 0.3, 0.15>
    colour_map { [0 rgb <0.34, 0.31, 0.25>] [0.7 rgb <0.4, 0.37, 0.3>] [1 rgb <0.28, 0.25, 0.2>] } }
  normal { bumps 0.1 scale 0.003 } finish { ambient 0 diffuse 0.8 } }
// fusuma along both walls, each side as a row of panels between posts
#macro Side(X, Dir)
  union {
    #for (Z0, 0.3, CorL - 1.0, 0.9)
      box { <X, 0, Z0>, <X + Dir * 0.02, 1.8, Z0 + 0.88> texture { Fusuma } }
      box { <X - Dir * 0.005, 0, Z0>, <X + Dir * 0.02, 1.8, Z0 + 0.025> texture { Dark } }
      box { <X - Dir * 0.005, 1.775, Z0>, <X + Dir * 0.02, 1.8, Z0 + 0.88> texture { Dark } }
      cylinder { <X - Dir * 0.004, 0.85, Z0 + 0.8>, <X + Dir * 0.01, 0.85, Z0 + 0.8>, 0.028 texture { T_Black } }
    #end
    box { <X, 1.8, -1>, <X + Dir * 0.1, CeilY, CorL> texture { Wall } }
    box { <X, 0, -1>, <X + Dir * 0.1, 1.8, 0.3> texture { Wall } }
    box { <X, 0, CorL - 0.95>, <X + Dir * 0.1, 1.8, CorL> texture { Wall } }
    #for (Z, 0.3, CorL, 1.8)
      box { <X - Dir * 0.04, 0, Z - 0.05>, <X + Dir * 0.02, CeilY, Z + 0.02> texture { Dark } }
    #end
  }
#end
Side(0, -1)
Side(CorW, 1)
box { <-0.2, CeilY, -1>, <CorW + 0.2, CeilY + 0.05, CorL + 0.2>
  texture { pigment { wood scale <0.02, 0.02, 1> colour_map { [0 rgb <0.1, 0.075, 0.05>] [1 rgb <0.13, 0.1, 0.07>] } }
    normal { gradient x 0.4 scale 0.3 } finish { F_Matte } } }

// ---------------------------------------------------------------- the door at the end
// the end wall with its opening; behind the door, a room with no light at all
#declare DoorX0 = (CorW - DoorW) / 2;
difference {
  box { <-0.2, 0, CorL>, <CorW + 0.2, CeilY, CorL + 0.12> }
  box { <DoorX0, 0, CorL - 0.1>, <DoorX0 + DoorW, DoorH, CorL + 0.3> }
  texture { Wall }
}
box { <-1, -0.1, CorL + 0.6>, <2, 3, CorL + 0.7> texture { T_Black } }
box { <-1, -0.1, CorL + 0.12>, <2, 0, CorL + 0.7> texture { T_Black } }
// its frame and the raised sill
union {
  box { <DoorX0 - 0.06, 0, CorL - 0.02>, <DoorX0, DoorH + 0.06, CorL + 0.12> }
  box { <DoorX0 + DoorW, 0, CorL - 0.02>, <DoorX0 + DoorW + 0.06, DoorH + 0.06, CorL + 0.12> }
  box { <DoorX0 - 0.06, DoorH, CorL - 0.02>, <DoorX0 + DoorW + 0.06, DoorH + 0.06, CorL + 0.12> }
  box { <DoorX0, 0, CorL - 0.02>, <DoorX0 + DoorW, 0.03, CorL + 0.12> }
  texture { Dark }
}
// the door: four sunk panels, black with age, its brass knob gone dull; hinged on the
// left, it swings into the room by Open at its right edge
#declare Swing = degrees(asin(min(1, Open / DoorW)));
union {
  difference {
    box { <0, 0.03, 0>, <DoorW - 0.004, DoorH - 0.004, 0.04> }
    #for (I, 0, 1)
      #for (J, 0, 1)
        box { <0.09 + I * 0.33, 0.18 + J * 0.82, -0.01>, <0.36 + I * 0.33, 0.9 + J * 0.78, 0.008> }
      #end
    #end
  }
  T_Wood(rgb <0.07, 0.045, 0.03>)
  translate z * 0.0
  rotate y * -Swing
  translate <DoorX0, 0, CorL + 0.02>
}
union {
  sphere { <DoorW - 0.07, 0.95, -0.035>, 0.027 }
  cylinder { <DoorW - 0.07, 0.95, -0.035>, <DoorW - 0.07, 0.95, 0>, 0.01 }
  T_Metal(rgb <0.3, 0.24, 0.12>)
  rotate y * -Swing
  translate <DoorX0, 0, CorL + 0.02>
}

// ---------------------------------------------------------------- the slippers
// men's slippers, pale, worn flat at the heel, set side by side, toes to the door
#macro Slipper(Mirror)
  union {
    // the sole: a flat rounded shape, wider at the toe
    intersection {
      superellipsoid { <1, 0.3> scale <0.052, 0.012, 0.14> }
      box { <-1, 0, -1>, <1, 1, 1> }
      translate y * 0.0
    }
    superellipsoid { <1, 0.3> scale <0.055, 0.006, 0.145> translate <0, 0.003, 0.01> }
    // the band over the toes: a half tube, open at the back
    intersection {
      superellipsoid { <1, 0.5> scale <0.056, 0.04, 0.085> }
      superellipsoid { <1, 0.5> scale <0.05, 0.034, 0.08> inverse }
      box { <-1, 0.004, -0.02>, <1, 1, 1> }
      translate z * 0.06
    }
    texture { pigment { bozo scale 0.05 colour_map { [0 rgb <0.56, 0.54, 0.48>] [1 rgb <0.62, 0.6, 0.53>] } }
      normal { bumps 0.2 scale 0.004 } finish { ambient 0 diffuse 0.75 specular 0.1 roughness 0.05 } }
    scale <Mirror, 1, 1>
  }
#end
#if (Slippers)
  object { Slipper(1) rotate y * 2 translate <CorW / 2 - 0.075, 0.001, CorL - 0.3> }
  object { Slipper(-1) rotate y * -1.5 translate <CorW / 2 + 0.075, 0.001, CorL - 0.3> }
#end
