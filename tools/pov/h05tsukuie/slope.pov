// The narrow road that climbs the slope to the old house: old block walls and hedges,
// wooden poles and their sagging wires, houses dark behind their walls and no street
// light lit. The road runs up along +z; the old house stands at its top, facing down it.
// The last of the sunset is behind, at the foot of the slope; the top is in shadow.
// Settings (numbers, given with Declare=):
//   View   0 partway up the slope on foot, looking up
//          1 from the driver's seat of the car parked at the foot, looking up
//   Late   0 dusk, 1 late dusk (the sky darker, the road greyer)
//   Woman  1 a woman stands still in the middle of the road, partway up, her head bowed
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "transforms.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Late) #declare Late = 0; #end
#ifndef (Woman) #declare Woman = 0; #end
#declare WinGlow = 0;
#include "oldhouse.inc"

global_settings { assumed_gamma 1.0 max_trace_level 8 ambient_light 0 }

#declare R = seed(4808);
#declare Grade = 0.11;
#macro RoadY(Z) (Grade * max(Z, 0)) #end
#declare TopZ = 62;            // the top of the slope, where the old house stands
#declare RoadHW = 2.0;         // half the road's width

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<-0.4, RoadY(18) + 1.55, 18>, <0.2, RoadY(40) + 2.4, 40>, 50) #break
  #case (1)
    #declare CarAt = transform { rotate x * -2 translate <-0.6, 0, -6> };
    #include "car.inc"
    object { KeiCar }
    PortraitCam(vtransform(CarEye, CarAt), vtransform(CarEye + <0.05, 0.02, 1>, CarAt), 58)
  #break
#end

// ---------------------------------------------------------------- sky and light
sky_sphere { pigment { function { max(0, min(1, 0.5 - 0.5 * z)) }
  pigment_map {
    [0 gradient y colour_map { [0 rgb <0.06, 0.06, 0.11> * (1 - Late * 0.5)] [0.3 rgb <0.025, 0.03, 0.07> * (1 - Late * 0.5)] [1 rgb <0.008, 0.01, 0.025>] }]
    [0.5 gradient y colour_map { [0 rgb <0.12, 0.1, 0.16> * (1 - Late * 0.5)] [0.3 rgb <0.04, 0.045, 0.09> * (1 - Late * 0.4)] [1 rgb <0.01, 0.012, 0.03>] }]
    [1 gradient y colour_map { [0 rgb <0.9, 0.32, 0.12> * (1 - Late * 0.6)] [0.15 rgb <0.25, 0.08, 0.08> * (1 - Late * 0.5)] [0.5 rgb <0.04, 0.03, 0.06>] }]
  } } }
// the glow of the sunset at the foot of the slope, behind me: long, low, red
light_source { <-30, 14, -220> colour rgb <0.7, 0.24, 0.12> * (1 - Late * 0.7) area_light x * 60, y * 10, 4, 2 adaptive 1 }
Fill(<20, 60, 40>, rgb <0.03, 0.035, 0.06> * (1 - Late * 0.4))

// ---------------------------------------------------------------- the road
#declare Tilt = degrees(atan(Grade));
#macro Along(Obj) object { Obj rotate x * -Tilt } #end
Along(box { <-RoadHW, -1, -20>, <RoadHW, 0, TopZ * 1.01 / cos(radians(Tilt))> T_Asphalt(rgb <0.23, 0.22, 0.21>) })
box { <-RoadHW, RoadY(TopZ) - 1, TopZ>, <RoadHW, RoadY(TopZ), TopZ + 6> T_Asphalt(rgb <0.23, 0.22, 0.21>) }
box { <-30, -2, -40>, <30, 0, -2> T_Asphalt(rgb <0.2, 0.19, 0.18>) }
// the gutters' concrete covers along both edges
#for (S, -1, 1, 2)
  Along(box { <-0.3, -0.5, -10>, <0, 0.03, TopZ / cos(radians(Tilt))> translate x * (S < 0 ? -RoadHW + 0.3 : RoadHW) T_Concrete(rgb <0.3, 0.29, 0.27>) })
#end

// ---------------------------------------------------------------- walls, hedges, houses
#declare BlockTex = texture {
  pigment { granite scale 0.3 colour_map { [0 rgb <0.27, 0.26, 0.24>] [1 rgb <0.36, 0.35, 0.32>] } }
  normal { brick 0.4 brick_size <0.4, 0.2, 0.4> mortar 0.012 }
  finish { F_Matte } }
#declare HedgeTex = texture {
  pigment { granite scale 0.12 colour_map { [0 rgb <0.02, 0.03, 0.015>] [1 rgb <0.07, 0.09, 0.04>] } }
  normal { granite 1.2 scale 0.05 } finish { ambient 0 diffuse 0.7 } }
#for (S, -1, 1, 2)
  #local Z = -2;
  #while (Z < TopZ - 8)
    #local L = 8 + rand(R) * 8;
    #local X = S * (RoadHW + 0.05);
    #if (rand(R) < 0.65)
      // a block wall, stepped down the slope
      #for (Zs, Z, Z + L - 0.5, 2.0)
        box { <X, RoadY(Zs) - 0.6, Zs>, <X + S * 0.15, RoadY(Zs) + 1.3, Zs + 2.02> texture { BlockTex } }
      #end
    #else
      // a hedge gone ragged
      blob { threshold 0.5
        #for (K, 0, L * 3)
          #local Zk = Z + rand(R) * L;
          sphere { <X + S * (0.4 + rand(R) * 0.4), RoadY(Zk) + 0.5 + rand(R) * 1.1, Zk>, 0.5 + rand(R) * 0.3, 1 }
        #end
        texture { HedgeTex } }
    #end
    // the house behind it: plaster or boards under a dark tiled roof, its windows dark
    #local D = 7 + rand(R) * 3;
    #local Ht = 5.3 + rand(R) * 1.5;
    #local X0 = S * (RoadHW + 2.5 + rand(R) * 2);
    #local Y0 = RoadY(Z + L / 2) - 0.2;
    union {
      box { <0, 0, 0>, <D * S, Ht, L - 1> T_Plaster(rgb <0.3, 0.28, 0.25> * (0.6 + rand(R) * 0.6)) }
      prism { linear_spline 0, L - 0.6, 4, <-0.4 * S, Ht>, <D * S / 2, Ht + 1.7>, <(D + 0.4) * S, Ht>, <-0.4 * S, Ht>
        rotate x * -90 translate z * (L - 0.8)
        texture { pigment { gradient z scale 0.3 colour_map { [0 rgb 0.04] [0.8 rgb 0.09] [1 rgb 0.03] } }
          normal { gradient z 0.5 scale 0.3 } finish { F_Satin } } }
      #for (K, 0, 1)
        box { <-0.03 * S, 2.8 + K * 0.2, 1 + K * 3>, <0.02 * S, 3.9 + K * 0.2, 2.2 + K * 3>
          texture { pigment { rgb 0.015 } finish { ambient 0 diffuse 0.1 specular 0.6 roughness 0.01 reflection 0.12 } } }
      #end
      translate <X0, Y0, Z + 0.4>
    }
    #local Z = Z + L + 0.5 + rand(R) * 2;
  #end
#end

// poles on the right, their street lamps unlit, wires sagging between them
#declare PoleX = RoadHW - 0.2;
#for (Z, 4, TopZ, 16)
  union {
    cylinder { 0, y * 9, 0.13 }
    box { <-0.8, 8.3, -0.05>, <0.8, 8.4, 0.05> }
    cylinder { <0, 6.2, 0>, <-0.9, 6.4, 0>, 0.03 }
    translate <PoleX, RoadY(Z), Z>
    T_Concrete(rgb <0.32, 0.31, 0.3>)
  }
  // the lamp's head, dark
  superellipsoid { <0.5, 0.5> scale <0.16, 0.05, 0.08> translate <PoleX - 0.95, RoadY(Z) + 6.35, Z>
    texture { pigment { rgb 0.3 } finish { F_Satin } } }
  #for (Wx, -0.7, 0.7, 0.7)
    #local A = <PoleX + Wx, RoadY(Z) + 8.35, Z>;
    #local B = <PoleX + Wx, RoadY(Z + 16) + 8.35, Z + 16>;
    #local M = (A + B) / 2 - y * 0.45;
    cylinder { A, M, 0.011 texture { T_Black } }
    cylinder { M, B, 0.011 texture { T_Black } }
  #end
#end

// the top: a wood of tall trees behind, and the old house, black against them
union {
  #for (I, 0, 60)
    sphere { <-30 + rand(R) * 60, RoadY(TopZ) + 6 + rand(R) * 12, TopZ + 14 + rand(R) * 25>, 4 + rand(R) * 4 }
  #end
  texture { pigment { rgb 0.01 } finish { ambient 0 diffuse 0.3 } }
}
// the house up there stands in the shade of the hill: only the sky's last blue reaches it
light_group {
  light_source { <20, 60, 40> colour rgb <0.02, 0.022, 0.04> shadowless }
  object { OldHouse translate <-2.6, RoadY(TopZ), TopZ + 7> }
  global_lights off
}
box { <-12, RoadY(TopZ) - 2, TopZ + 1.5>, <12, RoadY(TopZ), TopZ + 30> texture { pigment { rgb 0.05 } finish { F_Matte } } }

// ---------------------------------------------------------------- the woman
#if (Woman)
  #include "woman.inc"
  // not in the sunset's light that is on the road round her: only the last of the sky,
  // cold, from above and from up the slope behind her, rimming her hair and shoulders
  light_group {
    light_source { <-0.35, RoadY(1.2) + 6, 9> colour rgb <0.16, 0.17, 0.22> spotlight point_at <-0.35, RoadY(1.2) + 1, 1.2> radius 8 falloff 14 }
    light_source { <3, RoadY(1.2) + 12, -6> colour rgb <0.05, 0.055, 0.075> shadowless }
    object { FigureStandingWoman(1.58, 38, rgb <0.62, 0.62, 0.6>, rgb <0.025, 0.025, 0.03>, rgb <0.6, 0.58, 0.56>)
      rotate y * 4 translate <-0.35, RoadY(1.2), 1.2> }
    global_lights off
  }
#end
