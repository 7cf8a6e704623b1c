// The middle school in July: my classroom on the second floor, and the outdoor pool
// below its windows.
// Settings (numbers, given with Declare=):
//   View  0 the classroom from my seat: the empty desk by the windows, the sun low
//           through them; 1 the pool seen from the classroom window in the morning
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

#ifndef (View) #declare View = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare R = seed(314);
#declare WinX = -3.6;                     // the window wall
#declare Ceil = 3.0;

#if (View = 0)
// ---------------------------------------------------------------- the classroom
PortraitCam(<0.2, 1.5, -2.75>, <-2.5, 0.5, -0.3>, 54)
// the sun low through the windows, warm; the sky's light through them, cooler
Sun(<-1, 0.32, -0.55>, rgb <2.4, 1.6, 0.9>)
Lamp(<WinX + 0.6, 2.0, 0.5>, rgb <0.1, 0.1, 0.12>, 2.5, 3)
Fill(<1, 2.5, -3>, rgb <0.03, 0.025, 0.02>)
sky_sphere { pigment { gradient y colour_map { [0 rgb <1.2, 0.9, 0.6>] [0.2 rgb <0.8, 0.7, 0.6>] [1 rgb <0.4, 0.5, 0.7>] } } }
// below the windows, the school yard and the trees along it, in the low sun's haze
plane { y, -6 texture { pigment { rgb <0.9, 0.7, 0.45> } finish { ambient 0 emission 0.9 diffuse 0 } } }
#for (K, 0, 14)
  sphere { <-14 - rand(R) * 6, -2 + rand(R) * 2, -6 + K * 1.4>, 2.2 + rand(R)
    texture { pigment { rgb <0.4, 0.32, 0.2> } finish { ambient 0 emission 0.3 diffuse 0 } } no_shadow }
#end

// the room: floor boards, the walls, the ceiling, the window wall with its openings
union {
  box { <-3.7, -0.1, -5>, <3.8, 0, 5.5> T_Wood(rgb <0.36, 0.26, 0.16>) }
  box { <-3.7, Ceil, -5>, <3.8, Ceil + 0.1, 5.5> T_Plaster(rgb <0.7, 0.7, 0.66>) }
  box { <3.6, 0, -5>, <3.8, Ceil, 5.5> T_Plaster(rgb <0.66, 0.64, 0.58>) }
  box { <-3.7, 0, 5.0>, <3.8, Ceil, 5.2> T_Plaster(rgb <0.66, 0.64, 0.58>) }
  box { <-3.7, 0, -5.2>, <3.8, Ceil, -5> T_Plaster(rgb <0.66, 0.64, 0.58>) }
  difference {
    box { <WinX - 0.1, 0, -5>, <WinX, Ceil, 5.2> }
    #for (Z, -4.4, 4.0, 2.2)
      box { <WinX - 0.2, 0.95, Z>, <WinX + 0.1, 2.65, Z + 1.9> }
    #end
    T_Plaster(rgb <0.66, 0.64, 0.58>)
  }
  // the window frames: aluminium sashes, a transom bar across each
  #for (Z, -4.4, 4.0, 2.2)
    box { <WinX - 0.06, 1.88, Z>, <WinX - 0.02, 1.92, Z + 1.9> T_Metal(rgb <0.6, 0.6, 0.58>) }
    box { <WinX - 0.06, 0.95, Z + 0.93>, <WinX - 0.02, 2.65, Z + 0.97> T_Metal(rgb <0.6, 0.6, 0.58>) }
    // the curtains, bunched at the sides, cream, lit through
    cylinder { <WinX + 0.08, 0.9, Z + 0.12>, <WinX + 0.08, 2.7, Z + 0.12>, 0.07
      texture { pigment { rgb <0.85, 0.78, 0.62> } normal { wood 0.5 scale 0.02 rotate x * 90 } finish { ambient 0 diffuse 0.7 emission 0.08 } } }
  #end
  // the blackboard at the front, wiped clean, its chalk ledge
  box { <-2.4, 0.85, 4.95>, <2.4, 2.05, 5.0> texture { pigment { bozo turbulence 0.8 scale 0.4
      colour_map { [0 rgb <0.09, 0.17, 0.13>] [0.8 rgb <0.11, 0.19, 0.15>] [1 rgb <0.18, 0.25, 0.21>] } } finish { ambient 0 diffuse 0.6 specular 0.05 } } }
  box { <-2.4, 0.83, 4.88>, <2.4, 0.86, 4.99> T_Metal(rgb <0.45, 0.45, 0.42>) }
  // the lights on the ceiling, off
  #for (Z, -3, 4, 2.3) #for (X, -2, 2, 2)
    box { <X - 0.1, Ceil - 0.08, Z - 0.6>, <X + 0.1, Ceil, Z + 0.6> T_Metal(rgb <0.7, 0.7, 0.68>) }
  #end #end
}

// A pupil's desk and chair: a laminated top on a steel frame with a shelf under it, the
// chair at Out metres from it (0: pushed right in). Stuff 0 bare, 1 books and a bag.
#macro Desk(P, Out, Turn, Stuff)
  union {
    box { <-0.33, 0.7, -0.23>, <0.33, 0.725, 0.23> T_Wood(rgb <0.55, 0.42, 0.28>) }
    box { <-0.3, 0.58, -0.2>, <0.3, 0.6, 0.22> T_Metal(rgb <0.35, 0.36, 0.34>) }
    box { <-0.3, 0.6, 0.2>, <0.3, 0.7, 0.22> T_Metal(rgb <0.35, 0.36, 0.34>) }
    #for (I, -1, 1, 2) #for (J, -1, 1, 2)
      cylinder { <I * 0.29, 0, J * 0.19>, <I * 0.29, 0.7, J * 0.19>, 0.012 T_Metal(rgb <0.4, 0.42, 0.4>) }
    #end #end
    // the chair, facing the front (+z), behind the desk
    union {
      box { <-0.2, 0.42, -0.2>, <0.2, 0.44, 0.18> T_Wood(rgb <0.5, 0.38, 0.25>) }
      box { <-0.2, 0.6, -0.23>, <0.2, 0.82, -0.21> T_Wood(rgb <0.5, 0.38, 0.25>) }
      #for (I, -1, 1, 2) #for (J, -1, 1, 2)
        cylinder { <I * 0.18, 0, J * 0.17>, <I * 0.18, 0.42, J * 0.17>, 0.01 T_Metal(rgb <0.4, 0.42, 0.4>) }
      #end #end
      cylinder { <-0.18, 0.42, -0.21>, <-0.18, 0.82, -0.21>, 0.01 T_Metal(rgb <0.4, 0.42, 0.4>) }
      cylinder { <0.18, 0.42, -0.21>, <0.18, 0.82, -0.21>, 0.01 T_Metal(rgb <0.4, 0.42, 0.4>) }
      rotate y * Turn translate z * (-0.18 - Out)
    }
    #if (Stuff)
      box { <-0.14, 0.725, -0.12>, <0.08, 0.745, 0.16> rotate y * (rand(R) * 30 - 15)
        texture { pigment { rgb <0.2 + rand(R) * 0.5, 0.2 + rand(R) * 0.4, 0.3 + rand(R) * 0.4> } finish { F_Matte } } }
      box { <0.0, 0.725, -0.1>, <0.2, 0.735, 0.14> rotate y * (rand(R) * 40 - 20) T_Paper(rgb 0.75) }
      // the school bag hung on the desk's side hook
      box { <0.33, 0.25, -0.16>, <0.41, 0.62, 0.16> texture { pigment { rgb <0.06, 0.06, 0.08> } normal { wrinkles 0.3 scale 0.05 } finish { ambient 0 diffuse 0.6 specular 0.15 } } }
    #end
    translate P
  }
#end

#for (C, 0, 5)
  #for (Row, 0, 6)
    #local X = WinX + 0.9 + C * 0.95;
    #local Z = -3.6 + Row * 1.05;
    #if (C = 0 & Row = 3)
      // his: nothing on it, the chair pushed right in
      Desk(<X, 0, Z>, -0.12, 0, 0)
    #else
      #if (!(C = 3 & Row = 1))
        Desk(<X, 0, Z>, 0.05 + rand(R) * 0.2, rand(R) * 16 - 8, (rand(R) < 0.85))
      #end
    #end
  #end
#end
#end

#if (View = 1)
// ---------------------------------------------------------------- the pool from the window
PortraitCam(<-1.8, 7.4, 2.5>, <0.3, -1.2, 17>, 60)
Sun(<0.35, 0.55, 1>, rgb <2.6, 2.4, 2.1>)
Fill(<0, 30, -10>, rgb <0.15, 0.17, 0.2>)
sky_sphere { pigment { gradient y colour_map { [0 rgb <1.2, 1.2, 1.15>] [0.1 rgb <0.65, 0.78, 0.95>] [1 rgb <0.25, 0.42, 0.78>] } } }
// the ground: the school yard's sand, the pool deck of concrete, the hedge and fence
#declare PoolW = 13;
#declare PoolL = 25;
#declare PZ = 9;
difference {
  box { <-80, -0.2, -10>, <80, 0, 120> }
  box { <-PoolW / 2, -2, PZ>, <PoolW / 2, 1, PZ + PoolL> }
  texture { pigment { granite scale 0.5 colour_map { [0 rgb <0.5, 0.44, 0.35>] [1 rgb <0.62, 0.55, 0.45>] } } finish { F_Matte } }
}
union {
  difference {
    box { <-PoolW / 2 - 2.5, 0, PZ - 2.5>, <PoolW / 2 + 2.5, 0.35, PZ + PoolL + 2.5> }
    box { <-PoolW / 2, -2, PZ>, <PoolW / 2, 0.4, PZ + PoolL> }
    T_Concrete(rgb <0.7, 0.7, 0.66>)
  }
  // the basin: pale blue paint, its depth growing towards the far end
  box { <-PoolW / 2, -1.9, PZ>, <PoolW / 2, -1.1, PZ + PoolL> texture { pigment { rgb <0.3, 0.55, 0.65> } finish { F_Matte } } }
  box { <-PoolW / 2 - 0.1, -1.9, PZ - 0.1>, <-PoolW / 2, 0, PZ + PoolL + 0.1> texture { pigment { rgb <0.4, 0.62, 0.7> } finish { F_Matte } } }
  box { <PoolW / 2, -1.9, PZ - 0.1>, <PoolW / 2 + 0.1, 0, PZ + PoolL + 0.1> texture { pigment { rgb <0.4, 0.62, 0.7> } finish { F_Matte } } }
  box { <-PoolW / 2, -1.9, PZ - 0.1>, <PoolW / 2, 0, PZ> texture { pigment { rgb <0.4, 0.62, 0.7> } finish { F_Matte } } }
  box { <-PoolW / 2, -1.9, PZ + PoolL>, <PoolW / 2, 0, PZ + PoolL + 0.1> texture { pigment { rgb <0.4, 0.62, 0.7> } finish { F_Matte } } }
  // the fence round it, the hedge
  #for (X, -PoolW / 2 - 2.4, PoolW / 2 + 2.5, 0.12)
    cylinder { <X, 0.35, PZ - 2.45>, <X, 1.5, PZ - 2.45>, 0.01 T_Metal(rgb <0.3, 0.4, 0.35>) }
  #end
  cylinder { <-PoolW / 2 - 2.4, 1.5, PZ - 2.45>, <PoolW / 2 + 2.4, 1.5, PZ - 2.45>, 0.02 T_Metal(rgb <0.3, 0.4, 0.35>) }
  box { <-PoolW / 2 - 3.5, 0, PZ + PoolL + 2.5>, <PoolW / 2 + 3.5, 1.8, PZ + PoolL + 3.5> texture { pigment { granite scale 0.3 colour_map { [0 rgb <0.06, 0.14, 0.05>] [1 rgb <0.14, 0.25, 0.1>] } } normal { granite 0.6 scale 0.1 } finish { F_Matte } } }
  // the starting blocks at the near end
  #for (K, 0, 5)
    box { <-PoolW / 2 + 1.5 + K * 2 - 0.25, 0.35, PZ - 0.7>, <-PoolW / 2 + 1.5 + K * 2 + 0.25, 0.8, PZ - 0.1> T_Concrete(rgb <0.8, 0.8, 0.78>) }
  #end
}
// the water, still, glaring white where the sun lies on it
plane { y, -0.15
  clipped_by { box { <-PoolW / 2, -1, PZ>, <PoolW / 2, 0, PZ + PoolL> } }
  texture {
    pigment { gradient z colour_map { [0 rgbf <0.2, 0.45, 0.5, 0.5>] [1 rgbf <0.05, 0.18, 0.24, 0.3>] } scale PoolL translate z * PZ }
    normal { ripples 0.03 scale 0.8 turbulence 0.4 }
    finish { ambient 0 diffuse 0.1 specular 0.9 roughness 0.004 reflection { 0.1, 0.9 fresnel } }
  }
  interior { ior 1.33 }
}
// the lane ropes, floats of white and blue
#for (K, 1, 5)
  #local X = -PoolW / 2 + K * PoolW / 6;
  #for (Z, PZ + 0.1, PZ + PoolL, 0.25)
    sphere { <X, -0.14, Z>, 0.05 scale <1, 0.6, 1.6>
      texture { pigment { rgb (mod(floor((Z - PZ) / 0.25), 8) < 2 ? <0.8, 0.15, 0.1> : (mod(floor((Z - PZ) / 0.25), 2) = 0 ? <0.85, 0.85, 0.8> : <0.1, 0.3, 0.7>)) } finish { F_Satin } } }
  #end
#end
// the gym beyond the pool, the trees and the town beyond it in the morning haze
#for (K, 0, 40)
  sphere { <-70 + K * 3.5 + rand(R), 2 + rand(R) * 3, 70 + rand(R) * 10>, 4 + rand(R) * 2.5
    texture { pigment { rgb <0.12, 0.2, 0.1> * (0.8 + 0.4 * rand(R)) } normal { granite 0.8 scale 0.6 } finish { F_Matte } } }
#end
#for (K, 0, 12)
  box { <-90 + K * 14, 0, 110>, <-82 + K * 14, 8 + rand(R) * 14, 118> T_Concrete(rgb <0.55, 0.56, 0.58>) }
#end
box { <-30, 0, PZ + PoolL + 8>, <8, 9, PZ + PoolL + 20> T_Concrete(rgb <0.62, 0.6, 0.56>) }
fog { fog_type 1 distance 700 colour rgb <0.85, 0.88, 0.9> }
// the window I look out of: the bottom rail of its sash and the sill, at the foot of the frame
box { <-3, 6.3, 2.9>, <3, 6.36, 3.1> T_Metal(rgb <0.6, 0.6, 0.58>) }
#end
