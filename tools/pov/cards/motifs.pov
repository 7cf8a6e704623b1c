// The pictures behind the episode titles of episodes 2 to 5 (episode 1's is its
// slope, tools/pov/h01warauotoko/town.pov). One scene per episode, chosen by Motif:
//   1 candles on the mats of a dark room, one lit for each tale still to tell
//      (behind the episode list)
//   2 a telephone ringing on a desk in a dark office
//   3 stairs going down into a hospital basement
//   4 an old woman half-seen beyond a sliding door in a dark old house
//   5 a two-storey house at night, one upstairs window lit
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "figures.inc"

#ifndef (Motif) #declare Motif = 2; #end
global_settings { assumed_gamma 1.0 max_trace_level 5 ambient_light 0 }

#switch (Motif)
// ---------------------------------------------------------------- candles for the tales
#case (1)
  PortraitCam(<0, 1.05, -2.2>, <0, 0.45, 1.2>, 50)
  Fill(<0, 2, -3>, rgb <0.004, 0.003, 0.003>)
  box { <-4, -0.1, -4>, <4, 0, 8> T_Tatami(rgb <0.32, 0.27, 0.18>) }
  box { <-4, 0, 4.5>, <4, 3, 4.6> T_Plaster(rgb <0.2, 0.17, 0.14>) }
  #declare CR = seed(77);
  #for (I, 0, 23)
    #local Cx = -1.7 + mod(I, 6) * 0.68 + (rand(CR) - 0.5) * 0.2;
    #local Cz = -0.4 + div(I, 6) * 1.0 + (rand(CR) - 0.5) * 0.3;
    #local Ch = 0.12 + rand(CR) * 0.2;
    cylinder { <Cx, 0, Cz>, <Cx, Ch, Cz>, 0.022 texture { pigment { rgb <0.8, 0.76, 0.66> } finish { ambient 0 diffuse 0.6 emission 0.05 } } }
    // only some are still burning
    #if (rand(CR) < 0.4)
      sphere { <Cx, Ch + 0.03, Cz>, 0.008 scale <1, 2.2, 1> translate y * (Ch + 0.03) * -1.2
        texture { pigment { rgb <1, 0.75, 0.35> } finish { ambient 0 emission 4 diffuse 0 } } no_shadow }
      Lamp(<Cx, Ch + 0.05, Cz>, rgb <0.5, 0.28, 0.1>, 0, 0.35)
    #end
  #end
#break
// ---------------------------------------------------------------- a telephone in a dark office
#case (2)
  PortraitCam(<-0.35, 1.25, -0.9>, <0, 0.8, 0.2>, 48)
  // street light through the blinds behind the desk
  SpotLamp(<0.6, 2.2, 3.5>, <0, 0.75, 0.2>, rgb <0.9, 1.1, 1.4>, 12, 30, 0.3, 4)
  SpotLamp(<-0.8, 1.9, -1.2>, <0, 0.8, 0.15>, rgb <0.12, 0.14, 0.18>, 10, 25, 0.2, 2)
  Fill(<-1, 2, -2>, rgb <0.008, 0.01, 0.014>)
  box { <-3, 0, -3>, <3, 0.001, 4> T_Concrete(rgb <0.12, 0.12, 0.13>) }
  box { <-1.2, 0.72, -0.4>, <1.2, 0.76, 0.6> T_Wood(rgb <0.2, 0.18, 0.16>) }
  box { <-3, 0, 1.6>, <3, 3, 1.7> T_Plaster(rgb <0.25, 0.26, 0.28>) }
  // the blinds: slats across the window in the back wall
  #for (Y, 1.0, 2.3, 0.05)
    box { <-0.9, Y, 1.55>, <0.9, Y + 0.035, 1.58> rotate x * 20 T_Metal(rgb <0.4, 0.42, 0.45>) }
  #end
  box { <-0.95, 0.95, 1.62>, <0.95, 2.35, 1.65> texture { pigment { rgb <0.3, 0.38, 0.5> } finish { ambient 0 emission 0.35 diffuse 0 } } }
  // the phone: body, keys, the handset in its cradle, a display lit by the call
  union {
    box { <-0.12, 0, -0.1>, <0.12, 0.06, 0.12> rotate x * -8 }
    object { blob { threshold 0.5
      cylinder { <-0.13, 0.09, 0.07>, <0.13, 0.09, 0.07>, 0.05, 1 }
      sphere { <-0.13, 0.085, 0.07>, 0.06, 1 } sphere { <0.13, 0.085, 0.07>, 0.06, 1 } } }
    texture { pigment { rgb 0.03 } finish { F_Satin } }
    translate <0, 0.76, 0.1>
  }
  #for (I, 0, 11)
    box { <-0.05 + mod(I, 3) * 0.035, 0.826, 0.0 - div(I, 3) * 0.03>, <-0.025 + mod(I, 3) * 0.035, 0.832, 0.02 - div(I, 3) * 0.03>
      rotate x * -8 translate <0, 0, 0.08> texture { pigment { rgb 0.25 } finish { F_Satin } } }
  #end
  box { <-0.05, 0.83, 0.05>, <0.05, 0.834, 0.08> rotate x * -8 translate z * 0.05
    texture { pigment { rgb <0.45, 1, 0.6> } finish { ambient 0 emission 2 diffuse 0 } } }
  light_source { <0, 0.86, 0.12> colour rgb <0.05, 0.12, 0.07> fade_distance 0.1 fade_power 2 }
  // papers, a dead monitor
  box { <0.3, 0.761, -0.2>, <0.55, 0.762, 0.12> rotate y * 12 T_Paper(rgb 0.5) }
  box { <-0.9, 0.76, 0.2>, <-0.4, 1.15, 0.25> texture { pigment { rgb 0.02 } finish { F_Satin } } }
#break
// ---------------------------------------------------------------- stairs into a hospital basement
#case (3)
  PortraitCam(<0, 2.0, -0.6>, <0, -1.6, 3.0>, 56)
  // the emergency light at the foot of the stairs, green, and nothing else
  Lamp(<0.3, -1.5, 3.6>, rgb <0.25, 0.9, 0.5>, 0.2, 1.2)
  SpotLamp(<0.2, 2.1, -1.4>, <0, -1.2, 2.2>, rgb <0.25, 0.3, 0.28>, 14, 36, 0.2, 2.5)
  Fill(<0, 2, -2>, rgb <0.01, 0.012, 0.012>)
  #for (I, 0, 15)
    box { <-0.7, -I * 0.17 - 0.17, I * 0.27>, <0.7, -I * 0.17, I * 0.27 + 0.29> T_Concrete(rgb <0.4, 0.42, 0.4>) }
    box { <-0.7, -I * 0.17 - 0.012, I * 0.27 - 0.02>, <0.7, -I * 0.17 + 0.004, I * 0.27 + 0.03> T_Metal(rgb <0.3, 0.3, 0.28>) }
  #end
  box { <-0.7, -4, 4.4>, <0.7, -2.72, 7> T_Concrete(rgb <0.35, 0.36, 0.35>) }
  // tiled walls
  #for (Side, -1, 1, 2)
    box { <-0.05, -4, -2>, <0, 3, 7> translate x * Side * 0.75
      texture { pigment { gradient y scale 0.15 colour_map { [0 rgb <0.45, 0.5, 0.47>] [0.93 rgb <0.45, 0.5, 0.47>] [0.95 rgb 0.1] [1 rgb 0.1] } }
        normal { gradient y 0.3 scale 0.15 } finish { F_Satin } }
      texture { pigment { gradient z scale 0.15 colour_map { [0 rgbt 1] [0.93 rgbt 1] [0.95 rgbt <0.1, 0.1, 0.1, 0>] [1 rgbt <0.1, 0.1, 0.1, 0>] } } finish { F_Satin } } }
  #end
  box { <-1, 2.2, -2>, <1, 2.3, 7> T_Plaster(rgb 0.3) }
  box { <-1, -4, 6.2>, <1, 3, 6.3> T_Plaster(rgb 0.3) }
  // the handrail
  cylinder { <-0.68, 0.9, -1>, <-0.68, 0.9 - 0.17 / 0.27 * 4.5, 4.5>, 0.02 T_Metal(rgb 0.5) }
  // the exit sign
  box { <0.1, -1.1, 6.15>, <0.5, -0.95, 6.2> texture { pigment { rgb <0.3, 1, 0.5> } finish { ambient 0 emission 2 diffuse 0 } } }
#break
// ---------------------------------------------------------------- an old woman in a dark old house
#case (4)
  PortraitCam(<-0.25, 0.85, -2.2>, <0.1, 0.55, 1.5>, 46)
  // a candle beyond the sliding door, and the dark room in front of it
  Lamp(<0.62, 0.3, 1.6>, rgb <2.2, 1.2, 0.5>, 0.05, 0.8)
  Fill(<-1, 2, -2>, rgb <0.006, 0.005, 0.004>)
  box { <-3, -0.1, -3>, <3, 0, 5> T_Tatami(rgb <0.35, 0.3, 0.2>) }
  // the sliding doors: paper on a wooden lattice, one pushed aside a little
  #macro Fusuma(X0, Z)
    union {
      box { <X0, 0, Z>, <X0 + 0.9, 1.8, Z + 0.03> texture { pigment { rgb <0.55, 0.5, 0.4> } normal { bumps 0.2 scale 0.01 } finish { ambient 0 diffuse 0.7 emission 0.03 } } }
      #for (K, 0, 0.9, 0.3)
        box { <X0 + K - 0.012, 0, Z - 0.01>, <X0 + K + 0.012, 1.8, Z + 0.04> T_Wood(rgb 0.12) }
      #end
      #for (K, 0, 1.8, 0.3)
        box { <X0, K - 0.012, Z - 0.01>, <X0 + 0.9, K + 0.012, Z + 0.04> T_Wood(rgb 0.12) }
      #end
    }
  #end
  Fusuma(-1.4, 1.0)
  Fusuma(-0.5, 1.0)
  Fusuma(0.75, 1.0)
  box { <-3, 1.8, 1.0>, <3, 2.6, 1.05> T_Plaster(rgb 0.25) }
  box { <-3, 0, 3.5>, <3, 2.6, 3.6> T_Plaster(rgb <0.3, 0.25, 0.2>) }
  // beyond the gap: the old woman, her back to us, by the candle
  object { FigureOldWoman(rgb <0.16, 0.13, 0.11>, rgb <0.8, 0.78, 0.74>) rotate y * 200 translate <0.55, 0, 2.0> }
  cylinder { <0.62, 0, 1.55>, <0.62, 0.22, 1.55>, 0.012 texture { pigment { rgb 0.8 } finish { ambient 0 diffuse 0.6 emission 0.2 } } }
  sphere { <0.62, 0.245, 1.55>, 0.01 scale <1, 2, 1> translate y * -0.12 texture { pigment { rgb <1, 0.8, 0.4> } finish { ambient 0 emission 3 diffuse 0 } } no_shadow }
#break
// ---------------------------------------------------------------- a house at night, one window lit
#case (5)
  PortraitCam(<-1.8, 1.5, -9>, <0.3, 3.6, 0>, 44)
  Fill(<-20, 30, -30>, rgb <0.02, 0.025, 0.04>)
  SpotLamp(<-4, 5, -5>, <0, 0, 0>, rgb <0.35, 0.33, 0.25>, 20, 45, 0.3, 9)
  sky_sphere { pigment { gradient y colour_map { [0 rgb <0.04, 0.05, 0.08>] [0.3 rgb <0.01, 0.012, 0.025>] [1 rgb 0.003] } } }
  box { <-30, -0.1, -30>, <30, 0, 30> T_Asphalt(rgb 0.12) }
  union {
    box { <-3.5, 0, 0>, <3.5, 5.6, 6> T_Plaster(rgb <0.32, 0.3, 0.28>) }
    prism { linear_spline 0, 6, 4, <-4, 5.6>, <0, 7.6>, <4, 5.6>, <-4, 5.6> rotate x * -90 translate z * 6
      texture { pigment { gradient y scale 0.25 colour_map { [0 rgb 0.03] [0.8 rgb 0.06] [1 rgb 0.02] } } normal { gradient y 0.4 scale 0.25 } finish { F_Satin } } }
    // dark windows below, and the one upstairs that is lit
    box { <-2.8, 1.0, -0.05>, <-1.2, 2.2, 0.02> texture { pigment { rgb 0.015 } finish { F_Metal } } }
    box { <0.6, 1.0, -0.05>, <2.6, 2.2, 0.02> texture { pigment { rgb 0.015 } finish { F_Metal } } }
    box { <-2.8, 3.6, -0.05>, <-1.4, 4.7, 0.02> texture { pigment { rgb 0.015 } finish { F_Metal } } }
    box { <0.9, 3.6, -0.06>, <2.3, 4.7, -0.02> texture { pigment { rgb <1, 0.55, 0.25> } finish { ambient 0 emission 1.2 diffuse 0 } } }
    // a figure standing at that window, black against the light
    object { FigureWoman(1.5, rgb 0.01, rgb 0.1) translate <1.55, 3.0, -0.1> }
    box { <-0.5, 0, -0.05>, <0.4, 2.1, 0.02> T_Wood(rgb 0.08) }
    translate z * 0
  }
  // the glow of that window into the night
  light_source { <1.6, 4.1, -0.4> colour rgb <0.6, 0.3, 0.12> fade_distance 1.5 fade_power 2 }
  // a hedge, a pole
  box { <-6, 0, -1.6>, <-0.8, 1.1, -1.2> T_Cloth(rgb <0.03, 0.05, 0.03>) }
  cylinder { <-4.2, 0, -2>, <-4.2, 9, -2>, 0.14 T_Concrete(rgb 0.3) }
#break
#end
