// Driving out of the town at sunset, from the driver's seat of the office's kei car: the
// narrow road runs straight between the flooded rice fields towards the dark hills, the
// sun low and red over them, straight ahead. No other car on the road.
// Settings: none.
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "car.inc"

global_settings { assumed_gamma 1.0 max_trace_level 8 ambient_light 0 }

#declare R = seed(505);
#declare SunDir = vnormalize(<-0.07, 0.055, 1>);

PortraitCam(CarEye, CarEye + <-0.12, -0.03, 1>, 60)
object { KeiCar }

// ---------------------------------------------------------------- light and sky
Sun(SunDir, rgb <2.2, 0.75, 0.3>)
Fill(<0, 50, -40>, rgb <0.06, 0.04, 0.06>)
// inside the car: the dusk through the side windows, faint
Lamp(<-0.5, 1.3, 0.1>, rgb <0.04, 0.025, 0.025>, 0.5, 1.2)
sky_sphere { pigment { gradient y colour_map {
  [0.0 rgb <1.2, 0.42, 0.14>]
  [0.04 rgb <0.75, 0.22, 0.1>]
  [0.12 rgb <0.3, 0.09, 0.09>]
  [0.35 rgb <0.08, 0.04, 0.07>]
  [1.0 rgb <0.02, 0.02, 0.04>] } } }
// the sun itself, swollen and red, just over the hills
sphere { SunDir * 2000, 60 texture { pigment { rgb <1, 0.45, 0.15> } finish { ambient 0 diffuse 0 emission 6 } } no_shadow }
fog { fog_type 2 distance 2600 colour rgb <0.7, 0.25, 0.12> fog_offset 4 fog_alt 10 }

// ---------------------------------------------------------------- the road and the fields
// the car is on the left half of the road; the road runs along +z
box { <-2.3, -0.3, -5>, <1.6, 0.0, 3000> T_Asphalt(rgb <0.22, 0.2, 0.19>) }
// the flooded fields either side, a little below the road, the red sky in the water
#declare Paddy = texture {
  pigment { rgb <0.05, 0.045, 0.04> }
  normal { average normal_map { [1 gradient x 0.15 scale 0.3] [1 ripples 0.08 scale 2] } }
  finish { ambient 0 diffuse 0.3 specular 0.4 roughness 0.01 reflection 0.45 } }
box { <-3000, -0.5, -5>, <-2.5, -0.35, 3000> texture { Paddy } }
box { <1.8, -0.5, -5>, <3000, -0.35, 3000> texture { Paddy } }
// the raised paths between the fields, and the green of young rice in rows
#for (Z, 20, 900, 30 + rand(R) * 20)
  box { <-600, -0.4, Z>, <-2.5, -0.25, Z + 0.6> texture { pigment { rgb <0.07, 0.06, 0.04> } finish { F_Matte } } }
  box { <1.8, -0.4, Z + 8>, <600, -0.25, Z + 8.6> texture { pigment { rgb <0.07, 0.06, 0.04> } finish { F_Matte } } }
#end
union {
  #for (I, 0, 2600)
    #local Side = (rand(R) < 0.5 ? -1 : 1);
    #local X = Side * (3 + rand(R) * 60);
    #local Z = 4 + pow(rand(R), 1.6) * 260;
    cone { <X, -0.36, Z>, 0.02, <X + rand(R) * 0.04, -0.1 + rand(R) * 0.06, Z>, 0.0 }
  #end
  texture { pigment { rgb <0.1, 0.12, 0.05> } finish { ambient 0 diffuse 0.6 } }
}
// the road's grass verges
box { <-2.5, -0.4, -5>, <-2.3, -0.05, 3000> texture { pigment { rgb <0.06, 0.07, 0.03> } normal { bumps 0.5 scale 0.05 } finish { F_Matte } } }
box { <1.6, -0.4, -5>, <1.8, -0.05, 3000> texture { pigment { rgb <0.06, 0.07, 0.03> } normal { bumps 0.5 scale 0.05 } finish { F_Matte } } }
// wooden poles down the right of the road, wires sagging between them
#for (Z, 12, 1500, 40)
  cylinder { <2.3, -0.4, Z>, <2.3, 8, Z>, 0.13 T_Wood(rgb <0.12, 0.1, 0.08>) }
  box { <1.7, 7.3, Z - 0.05>, <2.9, 7.4, Z + 0.05> T_Wood(rgb <0.12, 0.1, 0.08>) }
  #for (Wx, -0.5, 0.5, 0.5)
    #local A = <2.3 + Wx, 7.35, Z>;
    #local B = <2.3 + Wx, 7.35, Z + 40>;
    #local M = (A + B) / 2 - y * 0.7;
    cylinder { A, M, 0.01 texture { T_Black } }
    cylinder { M, B, 0.01 texture { T_Black } }
  #end
#end
// the hills ahead: ridges one behind another, blue-black against the red
#for (K, 0, 2)
  #local D = 1400 + K * 700;
  union {
    #for (I, 0, 26)
      sphere { <-2500 + I * 200 + rand(R) * 120, -330 - K * 40 + K * K * 60, D + rand(R) * 200>, 330 + rand(R) * 160 }
    #end
    texture { pigment { rgb <0.02, 0.018, 0.03> * (1 + K * 0.6) } finish { ambient 0 diffuse 0.2 } }
  }
#end
// a farmhouse and its trees far off to the left, black
union {
  box { <-120, -0.4, 300>, <-105, 7, 312> }
  prism { linear_spline 0, 12, 4, <-121, 7>, <-112.5, 11>, <-104, 7>, <-121, 7> rotate x * -90 translate z * 312 }
  #for (I, 0, 12)
    sphere { <-140 + rand(R) * 50, 4 + rand(R) * 6, 318 + rand(R) * 20>, 4 + rand(R) * 3 }
  #end
  texture { pigment { rgb 0.012 } finish { ambient 0 diffuse 0.2 } }
}
