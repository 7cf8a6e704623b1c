// The long slope from the old flat down to the station, at sunset, and the roof of
// the flat above it. The sun sets at the foot of the slope, so everything on it is
// backlit and throws a long shadow up the hill.
// Settings (numbers, given with Declare=):
//   View  0 on the roof by the railing, 1 down the slope from the roof,
//         2 close on the man from the roof (a long lens), 3 on the road behind the man
//   ManZ  where the man stands, metres down the slope from the flat (0: nobody)
//   HeadUp how far he has turned his face up, degrees
//   Grin  how wide his mouth is, 0 (closed) to 1
//   Pass  which render pass (passes.inc): the man is the figure
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "figures.inc"
#include "passes.inc"

#ifndef (View) #declare View = 1; #end
#ifndef (ManZ) #declare ManZ = 0; #end
#ifndef (HeadUp) #declare HeadUp = 25; #end
#ifndef (Grin) #declare Grin = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 5 ambient_light 0 }

#declare Fall = 0.085;                    // the road drops this much per metre
#macro RoadY(Z) (-Fall * max(Z, 0)) #end
#declare R = seed(1709);
#declare RoofY = 8.2;
#declare Len = 240;                      // from the flat to the station

// ---------------------------------------------------------------- camera
#declare ManAt = <1.0, RoadY(ManZ), ManZ>;
#switch (View)
  #case (0) PortraitCam(<-2.2, RoofY + 1.55, -4.2>, <1.5, RoofY - 0.6, 12>, 62) #break
  #case (1) PortraitCam(<0.4, RoofY + 1.5, -1.0>, <0.6, -3.5, 40>, 44) #break
  #case (2) PortraitCam(<0.3, RoofY + 1.45, -1.55>, ManAt + <0.05, 0.75, -1.0>, 4.9) #break
  #case (3) PortraitCam(ManAt + <-1.2, 1.4, -9>, ManAt + <0.2, 1.6, 6>, 40) #break
#end

// ---------------------------------------------------------------- light and air
Sun(<0.02, 0.075, 1>, rgb <3.6, 1.05, 0.38>)
// the last of the sky on whatever faces away from the sun; on the long lens it is
// all the light the man's upturned face gets
Fill(<-20, 60, -40>, rgb <0.1, 0.06, 0.09> * (View = 2 ? 0.6 : 1))
#if (Atmosphere)
sky_sphere { pigment { gradient y colour_map {
    [0.0 rgb <0.9, 0.32, 0.1>]
    [0.03 rgb <0.6, 0.16, 0.07>]
    [0.1 rgb <0.22, 0.06, 0.06>]
    [0.3 rgb <0.06, 0.03, 0.06>]
    [1.0 rgb <0.02, 0.015, 0.035>] } } }
  // haze lying over the town, thinning with height so the sky above stays clear
  fog { fog_type 2 distance 160 colour rgb <0.75, 0.28, 0.12> fog_offset RoadY(Len) + 4 fog_alt 9 turbulence 0.2 }
#end
// the sun itself, low over the roofs beyond the station
sphere { vnormalize(<0.02, 0.075, 1>) * 3000, 80 texture { pigment { rgb <1, 0.45, 0.15> } finish { ambient 0 emission 3 diffuse 0 } } no_shadow SetOnly() }

union {  // the set: everything but the man
// ---------------------------------------------------------------- the slope
// the road and the block walls along it: one straight fall, flat in front of the flat
#declare Tilt = degrees(atan(Fall));
#macro Along(Obj) object { Obj rotate x * Tilt } #end
Along(box { <-3.2, -2, 0>, <3.2, 0.02, Len * 1.05> T_Asphalt(rgb <0.3, 0.28, 0.26>) })
box { <-3.2, -2, -14>, <3.2, 0.02, 0.01> T_Asphalt(rgb <0.3, 0.28, 0.26>) }
#for (Side, -1, 1, 2)
  Along(box { <-0.9, -2, 0>, <0, 0.17, Len * 1.05> translate x * (Side < 0 ? -3.2 : 4.1) T_Concrete(rgb <0.34, 0.32, 0.3>) })
  #for (Z, 2, Len, 1.8)
    box { <-0.09, RoadY(Z), Z>, <0.09, RoadY(Z) + 1.25, Z + 1.75> translate x * Side * 4.2 T_Concrete(rgb <0.42, 0.4, 0.36>) }
  #end
#end
// a white line along the crown of the road
#for (Z, 1, Len, 6)
  box { <-0.06, RoadY(Z) + 0.02, Z>, <0.06, RoadY(Z + 3) + 0.025, Z + 3> texture { pigment { rgb 0.55 } finish { F_Matte } } }
#end

// houses stepping down both sides
#for (Side, -1, 1, 2)
  #local Z = 3 + rand(R) * 4;
  #while (Z < Len)
    #local D = 8 + rand(R) * 4;
    #local Wd = 6 + rand(R) * 5;
    #local Ht = 5.2 + rand(R) * 2.4;
    #local X0 = Side * (4.6 + rand(R) * 1.5);
    #local Y0 = RoadY(Z + D / 2) - 0.3;
    union {
      box { <0, 0, 0>, <Wd, Ht, D> T_Plaster(rgb <0.45, 0.4, 0.34> * (0.7 + rand(R) * 0.5)) }
      // a pitched roof of dark tiles
      prism { linear_spline 0, D, 4, <-0.4, Ht>, <Wd / 2, Ht + 1.8>, <Wd + 0.4, Ht>, <-0.4, Ht>
        rotate x * -90 translate z * D
        texture { pigment { gradient z scale 0.3 colour_map { [0 rgb 0.05] [0.8 rgb 0.12] [1 rgb 0.03] } }
          normal { gradient z 0.5 scale 0.3 } finish { F_Satin } } }
      // windows, a few lit behind their curtains
      #for (K, 0, 1)
        box { <0.8 + K * 2.6, 2.8, -0.02>, <2.0 + K * 2.6, 4.0, 0.02> rotate y * 90 translate <(Side < 0 ? Wd : 0), 0, D * 0.3>
          #if (rand(R) < 0.25)
            texture { pigment { rgb <1, 0.7, 0.35> } finish { ambient 0 emission 0.6 diffuse 0 } }
          #else
            texture { pigment { rgb 0.02 } finish { F_Metal } }
          #end }
      #end
      translate <(Side < 0 ? X0 - Wd : X0), Y0, Z>
    }
    #local Z = Z + D + 0.8 + rand(R) * 2;
  #end
#end

// poles and the wires slung between them
#declare PoleX = 3.5;
#for (Z, 8, Len, 30)
  union {
    cylinder { 0, y * 9.5, 0.14 }
    box { <-0.8, 8.6, -0.05>, <0.8, 8.7, 0.05> }
    box { <-0.6, 7.6, -0.05>, <0.6, 7.7, 0.05> }
    cylinder { <0.2, 6.5, 0>, <0.2, 7.2, 0>, 0.22 }
    translate <PoleX, RoadY(Z), Z>
    T_Concrete(rgb <0.35, 0.34, 0.32>)
  }
  #for (Wx, -0.7, 0.7, 0.7)
    #local A = <PoleX + Wx, RoadY(Z) + 8.65, Z>;
    #local B = <PoleX + Wx, RoadY(Z + 30) + 8.65, Z + 30>;
    #local M = (A + B) / 2 - y * 0.6;
    cylinder { A, M, 0.012 texture { T_Black } }
    cylinder { M, B, 0.012 texture { T_Black } }
  #end
#end

// the station at the foot of the slope, and the town beyond it
box { <-30, RoadY(Len) - 2, Len + 10>, <30, RoadY(Len) + 7, Len + 22> T_Concrete(rgb <0.45, 0.43, 0.4>) }
#for (I, 0, 60)
  #local Bx = -120 + rand(R) * 240;
  #local Bz = Len + 30 + rand(R) * 300;
  #local Bh = 8 + rand(R) * rand(R) * 45;
  box { <Bx, RoadY(Len) - 2, Bz>, <Bx + 8 + rand(R) * 14, RoadY(Len) + Bh, Bz + 10 + rand(R) * 10> T_Concrete(rgb <0.3, 0.28, 0.27>) }
#end

// people going home, each with a shadow longer than the street is wide
#macro Walker(X, Z, Turn, Ht)
  object { FigureMan(Ht, 0, 0, rgb <0.05, 0.05, 0.06> * (1 + rand(R) * 3), rgb <0.35, 0.3, 0.27>)
    rotate y * Turn translate <X, RoadY(Z) + 0.15, Z> }
#end
#if (View != 2)
  Walker(-2.6, 30, 180, 1.7)
  Walker(-2.3, 33, 170, 1.6)
  Walker(2.6, 62, 0, 1.75)
  Walker(-2.5, 74, 180, 1.55)
  Walker(2.4, 98, 10, 1.7)
  Walker(-2.7, 115, 175, 1.7)
  Walker(2.5, 140, 0, 1.65)
#end


// ---------------------------------------------------------------- the roof of the flat
union {
  box { <-6, RoofY - 9, -14>, <6, RoofY, -1.2> T_Concrete(rgb <0.36, 0.34, 0.31>) }
  // the parapet and the rusted railing on it
  box { <-6, RoofY, -1.5>, <6, RoofY + 0.25, -1.2> T_Concrete(rgb <0.4, 0.38, 0.35>) }
  #for (X, -6, 6, 0.12)
    cylinder { <X, RoofY + 0.25, -1.35>, <X, RoofY + 1.1, -1.35>, 0.012 }
  #end
  cylinder { <-6, RoofY + 1.12, -1.35>, <6, RoofY + 1.12, -1.35>, 0.025 }
  cylinder { <-6, RoofY + 0.32, -1.35>, <6, RoofY + 0.32, -1.35>, 0.015 }
  #for (Z, -14, -1.3, 0.12)
    cylinder { <-5.9, RoofY + 0.25, Z>, <-5.9, RoofY + 1.1, Z>, 0.012 }
  #end
  cylinder { <-5.9, RoofY + 1.12, -14>, <-5.9, RoofY + 1.12, -1.35>, 0.025 }
  T_Rust()
}
// a drift of cigarette ash and a tin on the parapet where I lean
cylinder { <-1.8, RoofY + 0.25, -1.4>, <-1.8, RoofY + 0.33, -1.4>, 0.035 T_Rust() }
SetOnly()
}

// ---------------------------------------------------------------- the man
#if (View = 2)
  // a lorry stopped further down, out of the picture: its shadow runs up the slope in
  // a band, and he stands in it
  box { <-1.1, 0.3, 0>, <1.1, 3.4, 6> rotate x * Tilt translate <0.05, RoadY(ManZ + 9), ManZ + 9> T_PaintedSteel(rgb <0.5, 0.5, 0.48>, 0.1) }
#end
#if (ManZ > 0)
  #declare Man = object { FigureManPose(1.8, HeadUp, HeadUp * 0.3, Grin, rgb <0.17, 0.17, 0.17>, rgb <0.62, 0.56, 0.52>, rgb 0.3) translate ManAt FigureOnly() }
  #if (View = 2)
    // the pale east behind the roof, on his upturned face and on nothing else that shows
    light_group {
      light_source { ManAt + <-6, 30, -14> colour rgb <0.08, 0.075, 0.1> shadowless }
      light_source { ManAt + <-6, 30, -14> colour rgb <0.3, 0.28, 0.34>
        spotlight point_at ManAt + <0, 1.72, -0.05> radius 0.25 falloff 0.5 tightness 2 }
      object { Man }
      global_lights on
    }
  #else
    object { Man }
  #end
#end
