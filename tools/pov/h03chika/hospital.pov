// The city hospital at night: the five-storey block seen across its empty car park, a
// few windows lit here and there, the main entrance dark; and inside, the entrance hall
// seen from the night door at its side.
// Settings (numbers, given with Declare=):
//   View  0 from the car park, 1 in the entrance hall, just inside the night door
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "hospital.inc"

#ifndef (View) #declare View = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }
#declare R = seed(1105);

#if (View = 0)
// ---------------------------------------------------------------- outside
PortraitCam(<-4, 1.5, -30>, <1.5, 8, 0>, 52)
sky_sphere { pigment { gradient y colour_map { [0 rgb <0.07, 0.06, 0.07>] [0.1 rgb <0.025, 0.03, 0.05>] [1 rgb <0.006, 0.008, 0.02>] } } }
#declare Block = <32, 19, 16>;
// the car park's lamp posts, white, far apart
#for (K, 0, 1)
  #local P = <-8.5 + K * 13, 6.5, -14 - K * 7>;
  cylinder { P * <1, 0, 1>, P, 0.08 T_Metal(rgb 0.3) }
  box { P - <0.3, 0.08, 0.15>, P + <0.3, 0.04, 0.15> T_Metal(rgb 0.35) }
  box { P - <0.25, 0.1, 0.1>, P - <-0.25, 0.08, -0.1> texture { pigment { rgb <1, 0.98, 0.9> } finish { ambient 0 emission 3 diffuse 0 } } no_shadow }
  light_source { P - y * 0.2 colour rgb <0.9, 0.92, 0.85>
    spotlight point_at P * <1, 0, 1> radius 50 falloff 80 tightness 2 fade_distance 6 fade_power 2 }
#end
Fill(<0, 50, -60>, rgb <0.008, 0.009, 0.012>)
// the asphalt, its parking lines, a kerb, the car stops
box { <-80, -0.2, -60>, <80, 0, 0> T_Asphalt(rgb <0.14, 0.14, 0.15>) }
#for (X, -20, 20, 2.5)
  box { <X, 0, -26>, <X + 0.1, 0.005, -21> texture { pigment { rgb 0.5 } finish { F_Matte } } }
  box { <X, 0, -12>, <X + 0.1, 0.005, -7> texture { pigment { rgb 0.5 } finish { F_Matte } } }
#end
// the block itself: five storeys of concrete with their window bands
union {
  box { <-Block.x / 2, 0, 0>, <Block.x / 2, Block.y, Block.z> T_Concrete(rgb <0.4, 0.4, 0.38>) }
  box { <-Block.x / 2 - 0.3, Block.y, -0.3>, <Block.x / 2 + 0.3, Block.y + 0.6, Block.z + 0.3> T_Concrete(rgb <0.36, 0.36, 0.34>) }
  // the canopy over the main entrance, and its dark glass
  box { <-5, 3.4, -4>, <5, 3.8, 0> T_Concrete(rgb <0.35, 0.35, 0.34>) }
  box { <-3, 0, -0.05>, <3, 3.2, 0> texture { pigment { rgb 0.01 } finish { ambient 0 diffuse 0.05 specular 0.8 roughness 0.004 reflection 0.12 } } }
  cylinder { <-4.6, 0, -3.6>, <-4.6, 3.4, -3.6>, 0.2 T_Concrete(rgb <0.4, 0.4, 0.38>) }
  cylinder { <4.6, 0, -3.6>, <4.6, 3.4, -3.6>, 0.2 T_Concrete(rgb <0.4, 0.4, 0.38>) }
}
// the windows, floor by floor: most dark, a few lit (a ward's night light, a stairwell)
#for (F, 1, 4)
  #for (C, 0, 15)
    #local X = -Block.x / 2 + 1.0 + C * 1.9;
    #local Y = 0.9 + F * 3.6;
    #local Lit = rand(R);
    box { <X, Y, -0.05>, <X + 1.3, Y + 1.5, 0.0>
      #if (Lit < 0.14)
        texture { pigment { rgb (rand(R) < 0.5 ? <0.9, 0.85, 0.65> : <0.55, 0.7, 0.75>) }
          finish { ambient 0 emission 0.5 + rand(R) * 0.6 diffuse 0 } }
      #else
        #local Dim = rand(R);
        texture { pigment { rgb 0.01 } finish { ambient 0 diffuse 0.05 specular 0.6 roughness 0.01 reflection 0.06 } }
      #end
    }
  #end
#end
// the town behind it, trees, a few far lights
box { <-60, 0, 40>, <60, 10, 41> texture { pigment { rgb 0.01 } finish { F_Matte } } }
#end

#if (View = 1)
// ---------------------------------------------------------------- the entrance hall
// The night door is in the hall's side wall (x = -6), near the front; I stand just
// inside it. Ahead, across the hall, the reception; to my right, the main glass doors.
PortraitCam(<-5.1, 1.5, -2.4>, <4, 0.75, -2.2>, 66)
// the night door's lamp, over me: the only light in the hall
light_source { <-5.7, 2.6, -2.4> colour rgb <0.9, 0.85, 0.7>
  spotlight point_at <-3.5, 0, -2.4> radius 45 falloff 80 tightness 2 fade_distance 1.6 fade_power 2 }
// a little of the night through the glass of the main doors, and the lamp of the car park
light_source { <2.5, 5, -16> colour rgb <0.1, 0.11, 0.12> spotlight point_at <2, 0, -3> radius 20 falloff 40 }
union { ExitLight(0, 1, 2.6, 0, 0.5) rotate y * 90 translate <-2.5, 0, 8> }
Fill(<0, 2, -2>, rgb <0.003, 0.003, 0.004>)
union {
  box { <-6, -0.1, -6>, <6, 0, 8> T_Lino(rgb <0.34, 0.32, 0.3>) }
  box { <-6, 3.6, -6>, <6, 3.7, 8> T_Plaster(rgb <0.5, 0.5, 0.48>) }
  box { <-6.2, 0, -6>, <-6, 3.6, 8> T_WallPaint(rgb <0.55, 0.53, 0.48>) }
  box { <6, 0, -6>, <6.2, 3.6, 8> T_WallPaint(rgb <0.55, 0.53, 0.48>) }
  box { <-6, 0, 8>, <6, 3.6, 8.2> T_WallPaint(rgb <0.55, 0.53, 0.48>) }
  // the front: the main glass doors, dark, the night beyond them
  difference {
    box { <-6, 0, -6.2>, <6, 3.6, -6> }
    box { <-1, 0.01, -6.5>, <5, 3, -5.5> }
    T_WallPaint(rgb <0.5, 0.48, 0.44>)
  }
  box { <-1, 0.01, -6.1>, <5, 3, -6.08> texture { pigment { rgbf <0.02, 0.025, 0.03, 0.7> } finish { ambient 0 diffuse 0 specular 0.9 roughness 0.002 reflection 0.1 } } }
  #for (X, -1, 5, 1.5) box { <X - 0.04, 0, -6.12>, <X + 0.04, 3, -6.05> T_Metal(rgb 0.3) } #end
  box { <-20, -0.1, -40>, <20, 0, -6.2> T_Asphalt(rgb <0.12, 0.12, 0.13>) }
  // the reception across the hall: its counter, its window, the curtain drawn behind
  box { <5.4, 0, -1.5>, <6, 1.05, 4.5> T_Wood(rgb <0.35, 0.3, 0.24>) }
  box { <5.9, 1.05, -1.5>, <5.95, 2.5, 4.5> texture { pigment { rgbf <0.1, 0.1, 0.1, 0.8> } finish { ambient 0 diffuse 0.1 specular 0.8 roughness 0.003 reflection 0.08 } } }
  box { <5.96, 1.05, -1.4>, <5.99, 2.5, 4.4> texture { pigment { gradient z scale 0.12 colour_map { [0 rgb <0.4, 0.42, 0.4>] [0.5 rgb <0.5, 0.52, 0.5>] [1 rgb <0.4, 0.42, 0.4>] } }
    normal { gradient z 0.6 scallop_wave scale 0.12 } finish { F_Matte } } }
  // the waiting-room sofas: rows of vinyl benches facing the reception
  #for (Row, 0, 4)
    #for (K, 0, 1)
      union {
        box { <0, 0.38, 0>, <0.5, 0.46, 2.4> }
        box { <-0.05, 0.46, 0>, <0.05, 0.85, 2.4> }
        box { <0.05, 0, 0.05>, <0.45, 0.38, 0.1> }
        box { <0.05, 0, 2.3>, <0.45, 0.38, 2.35> }
        texture { pigment { rgb <0.12, 0.2, 0.24> } normal { bumps 0.1 scale 0.02 } finish { ambient 0 diffuse 0.6 specular 0.3 roughness 0.02 } }
        translate <-2.8 + Row * 1.5, 0, -3.6 + K * 2.9>
      }
    #end
  #end
  // a pillar, a potted plant
  box { <1.2, 0, 5.5>, <1.7, 3.6, 6.0> T_WallPaint(rgb <0.55, 0.53, 0.48>) }
  cylinder { <5.2, 0, -4.8>, <5.2, 0.4, -4.8>, 0.2 texture { pigment { rgb <0.2, 0.16, 0.12> } finish { F_Matte } } }
  sphere { <5.2, 0.9, -4.8>, 0.45 scale <1, 1.2, 1> texture { pigment { rgb <0.04, 0.07, 0.04> } normal { granite 1 scale 0.05 } finish { F_Matte } } }
  // the ceiling lights, off
  #for (Z, -4, 7, 2.4) #for (X, -4, 4, 2.6)
    box { <X - 0.3, 3.55, Z - 0.3>, <X + 0.3, 3.6, Z + 0.3> T_Metal(rgb 0.5) }
  #end #end
}
#end
