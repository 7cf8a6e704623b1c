// Inside the old house, the ground floor: the hallway from the entrance step to the
// stairs at its back. Dust lies on the floorboards; the rain shutters are shut and the
// sunset comes in only through the gaps between their boards, in thin red lines.
// Settings (numbers, given with Declare=):
//   View   0 the hallway from the entrance step, fusuma on the right, the far end dark
//          1 the stairs at the back of the hallway, steep, climbing into black
//   Prints how many footprints of stocking feet lead from the step into the dust
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Prints) #declare Prints = 7; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare R = seed(2305);
#declare HallW = 1.0;       // x from 0 to HallW
#declare HallL = 6.4;       // z from 0 (the entrance step) to HallL
#declare CeilY = 2.4;
#declare StairZ = 5.0;      // the stairs rise from here along +z
#declare Rise = 0.23;
#declare Going = 0.21;

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<0.45, 1.6, -0.5>, <0.5, -0.5, 2.4>, 56) #break
  #case (1) PortraitCam(<0.45, 1.35, 2.9>, <0.5, 1.75, 6.5>, 52) #break
#end

// ---------------------------------------------------------------- light
// the sunset outside the shut west shutters (left, -x), red and low
light_source { <-4, 4.2, 0.2> colour rgb <7.0, 2.0, 0.6> area_light z * 0.3, y * 0.1, 2, 2 adaptive 1 }
// and low through the little window by the stairs, onto the first treads
light_source { <-5, 1.8, 4.0> colour rgb <3.0, 0.9, 0.3> area_light z * 0.3, y * 0.1, 2, 2 adaptive 1 }
// what comes in behind me from the open entrance, faint and grey
#if (View = 0)
  Lamp(<0.5, 1.6, -1.5>, rgb <0.16, 0.12, 0.11>, 0.8, 2.4)
#else
  // from the hallway it reaches the first treads only; above them the dark begins
  SpotLamp(<0.5, 2.1, 1.2>, <0.5, 0.2, StairZ + 0.6>, rgb <0.45, 0.36, 0.34>, 12, 22, 0.5, 2.5)
#end
#if (View = 0) Fill(<0.5, 1.8, 1>, rgb <0.008, 0.006, 0.006>) #end

// ---------------------------------------------------------------- floor, dust and prints
#declare BoardTex = texture {
  pigment { wood turbulence 0.05 scale <0.015, 0.015, 1> 
    colour_map { [0 rgb <0.13, 0.085, 0.05>] [0.5 rgb <0.1, 0.065, 0.04>] [1 rgb <0.15, 0.1, 0.06>] } }
  normal { average normal_map { [1 gradient x 0.5 scale 0.12] [1 wood 0.2 scale <0.015, 0.015, 1>] } }
  finish { ambient 0 diffuse 0.6 specular 0.15 roughness 0.03 } }
box { <-0.1, -0.1, -0.5>, <HallW + 0.1, 0, HallL + 1> texture { BoardTex } }
// dark seams between the boards
#for (X, 0.12, HallW, 0.12)
  box { <X - 0.002, -0.001, -0.5>, <X + 0.002, 0.0006, HallL + 1> texture { T_Black } }
#end
// the dust: a grey film, thicker by the walls, with my stocking feet pressed through it
#macro Foot(P, Ang, Side)
  union {
    sphere { 0, 1 scale <0.045, 0.01, 0.055> translate z * -0.07 }
    sphere { 0, 1 scale <0.05, 0.01, 0.075> translate <Side * 0.006, 0, 0.06> }
    sphere { 0, 1 scale <0.038, 0.01, 0.035> translate <Side * 0.01, 0, 0.125> }
    rotate y * Ang translate P
  }
#end
difference {
  box { <0, 0.0004, -0.5>, <HallW, 0.0012, HallL + 1> }
  #for (K, 0, Prints - 1)
    #local Side = (mod(K, 2) = 0 ? -1 : 1);
    object { Foot(<0.5 + Side * 0.09, 0, 0.9 + K * 0.36>, rand(R) * 8 - 4, Side) }
  #end
  texture {
    pigment { bozo turbulence 0.6 scale 0.08
      colour_map { [0 rgbt <0.3, 0.28, 0.25, 0.6>] [0.6 rgbt <0.28, 0.27, 0.24, 0.5>] [1 rgbt <0.32, 0.3, 0.27, 0.4>] } }
    finish { ambient 0 diffuse 0.8 } }
}

// ---------------------------------------------------------------- walls
// mud-plastered walls between dark posts; the west wall has the shuttered window
#declare Wall = texture {
  pigment { granite turbulence 0.3 scale 0.2 colour_map { [0 rgb <0.32, 0.27, 0.2>] [1 rgb <0.4, 0.34, 0.25>] } }
  normal { granite 0.25 scale 0.03 } finish { F_Matte } }
#declare Post = T_Wood(rgb <0.1, 0.07, 0.05>)
difference {
  box { <-0.2, 0, -0.5>, <0, CeilY, HallL> }
  box { <-0.3, 0.5, 1.8>, <0.1, 1.9, 3.4> }   // the window
  texture { Wall }
}
// the shut rain shutters outside it: boards with gaps that let the red in
union {
  #for (Z, 1.8, 3.4, 0.21)
    box { <-0.32, 0.48, Z>, <-0.3, 1.92, Z + (Z > 2.6 & Z < 2.9 ? 0.17 : 0.2)> }
  #end
  box { <-0.33, 0.45, 1.7>, <-0.3, 0.48, 3.5> }
  box { <-0.33, 1.92, 1.7>, <-0.3, 1.97, 3.5> }
  T_Wood(rgb <0.12, 0.1, 0.08>)
}
// the red evening beyond the gaps
box { <-0.8, 0.5, 1.5>, <-0.75, 2.3, 3.7> texture { pigment { rgb 0 } finish { ambient 0 diffuse 0 emission <1.6, 0.45, 0.14> } } no_shadow }
// the window's paper screen stands open; its frame and the glass doors
box { <-0.2, 0.47, 1.78>, <0.02, 0.5, 3.42> texture { Post } }
box { <-0.2, 1.9, 1.78>, <0.02, 1.93, 3.42> texture { Post } }
#for (Z, 0.0, HallL, 1.8)
  box { <-0.01, 0, Z - 0.05>, <0.05, CeilY, Z + 0.05> texture { Post } }
#end
// the east side: a row of shut fusuma between posts, the room behind them
#declare Fusuma = texture {
  pigment { bozo turbulence 0.5 scale <0.15, 0.3, 0.15>
    colour_map { [0 rgb <0.36, 0.32, 0.25>] [0.7 rgb <0.42, 0.38, 0.3>] [1 rgb <0.3, 0.26, 0.2>] } }
  normal { bumps 0.1 scale 0.003 } finish { ambient 0 diffuse 0.8 } }
#macro FusumaAt(Z0, Z1)
  union {
    box { <HallW, 0, Z0>, <HallW + 0.02, 1.8, Z1> texture { Fusuma } }
    // the lacquered frame and the sunk round pull
    box { <HallW - 0.005, 0, Z0>, <HallW + 0.02, 1.8, Z0 + 0.025> texture { Post } }
    box { <HallW - 0.005, 0, Z1 - 0.025>, <HallW + 0.02, 1.8, Z1> texture { Post } }
    box { <HallW - 0.005, 1.775, Z0>, <HallW + 0.02, 1.8, Z1> texture { Post } }
    cylinder { <HallW - 0.004, 0.85, Z1 - 0.09>, <HallW + 0.01, 0.85, Z1 - 0.09>, 0.03 texture { T_Black } }
  }
#end
object { FusumaAt(0.6, 1.5) }
object { FusumaAt(1.48, 2.4) }
object { FusumaAt(2.6, 3.5) }
object { FusumaAt(3.48, 4.4) }
box { <HallW, 1.8, 0>, <HallW + 0.05, 1.85, 4.5> texture { Post } }
box { <HallW, 1.85, 0>, <HallW + 0.1, CeilY, 4.6> texture { Wall } }
box { <HallW, 0, -0.5>, <HallW + 0.1, CeilY, 0.6> texture { Wall } }
box { <HallW, 0, 4.4>, <HallW + 0.2, CeilY, HallL + 1> texture { Wall } }
#for (Z, 0.6, 4.5, 1.9)
  box { <HallW - 0.04, 0, Z - 0.05>, <HallW + 0.02, CeilY, Z + 0.02> texture { Post } }
#end
// the ceiling of boards
box { <-0.3, CeilY, -0.5>, <HallW + 0.3, CeilY + 0.05, StairZ - 0.1>
  texture { pigment { wood scale <0.02, 0.02, 1> colour_map { [0 rgb <0.12, 0.09, 0.06>] [1 rgb <0.16, 0.12, 0.08>] } }
    normal { gradient x 0.4 scale 0.3 } finish { F_Matte } } }

// ---------------------------------------------------------------- the stairs
union {
  #for (K, 0, 13)
    #local Y = (K + 1) * Rise;
    #local Z = StairZ + K * Going;
    box { <0.05, Y - 0.035, Z>, <HallW - 0.03, Y, Z + Going + 0.03> }          // tread
    box { <0.05, Y - Rise, Z + 0.02>, <HallW - 0.03, Y - 0.035, Z + 0.035> }   // riser
  #end
  T_Wood(rgb <0.17, 0.11, 0.07>)
}
// the walls of the stairwell and the ceiling over it; a little shuttered window low in
// the west wall lets a few red lines onto the first treads
difference {
  box { <-0.2, 0, StairZ>, <0.05, 6, StairZ + 4> }
  box { <-0.3, 0.5, StairZ + 0.2>, <0.1, 1.1, StairZ + 0.8> }
  texture { Wall }
}
union {
  #for (Z, StairZ + 0.2, StairZ + 0.8, 0.15)
    box { <-0.32, 0.48, Z>, <-0.3, 1.12, Z + 0.14> }
  #end
  T_Wood(rgb <0.12, 0.1, 0.08>)
}
box { <HallW - 0.03, 0, StairZ>, <HallW + 0.2, 6, StairZ + 4> texture { Wall } }
box { <-0.2, 14 * Rise + 0.4, StairZ - 0.3>, <HallW + 0.2, 14 * Rise + 0.5, StairZ + 4> texture { Wall } }
box { <-0.2, CeilY, StairZ - 0.1>, <HallW + 0.2, CeilY + 0.3, StairZ + 0.1> texture { Post } }
// the handrail on the left, on its brackets
union {
  cylinder { <0.1, 0.9, StairZ - 0.2>, <0.1, 0.9 + 14 * Rise, StairZ + 14 * Going - 0.2>, 0.022 }
  #for (K, 0, 3)
    cylinder { <0.05, 0.86 + K * 4 * Rise, StairZ - 0.2 + K * 4 * Going>, <0.1, 0.9 + K * 4 * Rise, StairZ - 0.2 + K * 4 * Going>, 0.01 }
  #end
  T_Wood(rgb <0.2, 0.13, 0.08>)
}
// the far end of the hallway beside the stairs: a dark doorway
box { <-0.2, 0, HallL + 0.9>, <HallW + 0.2, CeilY, HallL + 1.0> texture { T_Black } }
