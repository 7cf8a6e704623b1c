// The hospital's basement: a bare concrete corridor under its pipes, one tube lit, and at
// its end the mortuary door standing a little open, its plate on the wall beside it;
// behind the door a small tiled room, one bed under a sheet, incense at its head.
// Settings (numbers, given with Declare=):
//   View  0 from the foot of the stairs along the corridor to the door,
//         1 inside the mortuary, just past the door, looking at the bed
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "hospital.inc"

#ifndef (View) #declare View = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 charset utf8 }

#declare HalfW = 1.0;
#declare Ceil = 2.4;
#declare EndZ = 7.5;                      // the end wall, the mortuary door in it
#declare DoorW = 0.9;
#declare DoorX = -0.25;                   // the door's centre
#declare Ajar = 20;                       // degrees it stands open, inwards
#declare RoomD = 4.0;
#declare RoomHalfW = 1.8;

#switch (View)
  #case (0) PortraitCam(<0.4, 1.5, 1.2>, <-0.05, 0.95, EndZ>, 38) #break
  #case (1) PortraitCam(<DoorX + 0.25, 1.75, EndZ + 0.6>, <0.05, 0.25, EndZ + 2.3>, 58) #break
#end

// ---------------------------------------------------------------- light
// the one tube left on in the corridor: bare, cold
light_source { <0.2, Ceil - 0.25, 2.2> colour rgb <0.5, 0.6, 0.75>
  area_light z * 1.1, x * 0.05, 5, 1 adaptive 1
  fade_distance 1.2 fade_power 2 }
// the mortuary's light, pale, seen through the gap
light_source { <0.95, Ceil - 0.1, EndZ + 1.7> colour rgb <0.85, 0.92, 1.0> * 0.75
  area_light x * 1.0, z * 0.1, 4, 2 adaptive 1
  fade_distance 1.8 fade_power 2 }
Fill(<0, 1.5, 1>, rgb <0.003, 0.0035, 0.004>)

// ---------------------------------------------------------------- the corridor
union {
  box { <-HalfW - 0.3, -0.1, -1>, <HalfW + 0.3, 0, EndZ> T_Concrete(rgb <0.3, 0.31, 0.31>) }
  box { <-HalfW - 0.3, Ceil, -1>, <HalfW + 0.3, Ceil + 0.2, EndZ> T_Concrete(rgb <0.34, 0.34, 0.33>) }
  box { <-HalfW - 0.3, 0, -1>, <-HalfW, Ceil, EndZ> T_Concrete(rgb <0.42, 0.42, 0.4>) }
  box { <HalfW, 0, -1>, <HalfW + 0.3, Ceil, EndZ> T_Concrete(rgb <0.42, 0.42, 0.4>) }
  difference {
    box { <-HalfW - 0.3, 0, EndZ>, <HalfW + 0.3, Ceil, EndZ + 0.2> }
    box { <DoorX - DoorW / 2, 0.001, EndZ - 0.1>, <DoorX + DoorW / 2, 2.0, EndZ + 0.3> }
    T_Concrete(rgb <0.4, 0.4, 0.38>)
  }
  // the pipes along the ceiling, on their hangers, and a cable tray
  #for (K, 0, 2)
    cylinder { <-0.75 + K * 0.17, Ceil - 0.14 - K * 0.02, -1>, <-0.75 + K * 0.17, Ceil - 0.14 - K * 0.02, EndZ>, 0.045 + 0.015 * (K = 0)
      T_PaintedSteel(rgb <0.36, 0.37, 0.34>, 0.3) }
  #end
  #for (Z, 0.6, EndZ, 1.5)
    box { <-0.85, Ceil - 0.21, Z>, <-0.3, Ceil - 0.2, Z + 0.03> T_Rust() }
    box { <-0.85, Ceil - 0.21, Z>, <-0.84, Ceil, Z + 0.03> T_Rust() }
  #end
  box { <0.45, Ceil - 0.12, -1>, <0.8, Ceil - 0.1, EndZ> T_Metal(rgb <0.35, 0.35, 0.35>) }
  // the tube and its bare holder
  box { <0.17, Ceil - 0.22, 1.55>, <0.23, Ceil - 0.17, 2.85> T_Metal(rgb <0.5, 0.5, 0.5>) }
  cylinder { <0.2, Ceil - 0.25, 1.6>, <0.2, Ceil - 0.25, 2.8>, 0.013
    texture { pigment { rgb <0.85, 0.92, 1> } finish { ambient 0 emission 2.2 diffuse 0 } } no_shadow }
  // the door frame, and the door standing in, a gap of light along its edge
  difference {
    box { <DoorX - DoorW / 2 - 0.05, 0, EndZ - 0.02>, <DoorX + DoorW / 2 + 0.05, 2.05, EndZ + 0.02> }
    box { <DoorX - DoorW / 2, -0.1, EndZ - 0.1>, <DoorX + DoorW / 2, 2.0, EndZ + 0.1> }
    T_PaintedSteel(rgb <0.44, 0.46, 0.46>, 0.2)
  }
  union {
    box { <0, 0.005, 0>, <DoorW, 1.995, 0.045> T_PaintedSteel(rgb <0.5, 0.52, 0.52>, 0.15) }
    cylinder { <DoorW - 0.08, 1.0, -0.05>, <DoorW - 0.08, 1.0, 0>, 0.025 T_Metal(rgb <0.6, 0.58, 0.55>) }
    rotate y * -Ajar translate <DoorX - DoorW / 2, 0, EndZ + 0.02>
  }
  // the plate beside the door, what the room is
  union {
    box { <-0.3, -0.085, 0>, <0.3, 0.085, 0.012> texture { pigment { rgb <0.78, 0.78, 0.74> } finish { ambient 0 diffuse 0.8 specular 0.2 } } }
    text { ttf "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf" "霊安室" 0.002, 0
      scale 0.14 translate <-0.21, -0.05, -0.002>
      texture { pigment { rgb 0.02 } finish { ambient 0 diffuse 0.3 } } }
    translate <DoorX + DoorW / 2 + 0.45, 1.6, EndZ - 0.013>
  }
}

// ---------------------------------------------------------------- the mortuary
#declare BedZ = EndZ + 2.3;
#declare BedTop = 0.72;
union {
  box { <-RoomHalfW, -0.1, EndZ + 0.2>, <RoomHalfW, 0, EndZ + RoomD> T_Tiles(rgb <0.34, 0.37, 0.36>, 0.25) }
  box { <-RoomHalfW, Ceil, EndZ + 0.2>, <RoomHalfW, Ceil + 0.1, EndZ + RoomD> T_Plaster(rgb <0.6, 0.62, 0.6>) }
  box { <-RoomHalfW - 0.1, 0, EndZ>, <-RoomHalfW, Ceil, EndZ + RoomD> T_Tiles(rgb <0.52, 0.56, 0.54>, 0.12) }
  box { <RoomHalfW, 0, EndZ>, <RoomHalfW + 0.1, Ceil, EndZ + RoomD> T_Tiles(rgb <0.52, 0.56, 0.54>, 0.12) }
  box { <-RoomHalfW, 0, EndZ + RoomD>, <RoomHalfW, Ceil, EndZ + RoomD + 0.1> T_Tiles(rgb <0.52, 0.56, 0.54>, 0.12) }
  // the light on the ceiling, a plain diffuser
  box { <0.6, Ceil - 0.04, EndZ + 1.0>, <1.3, Ceil, EndZ + 2.4>
    texture { pigment { rgb <0.9, 0.95, 1> } finish { ambient 0 emission 1.4 diffuse 0 } } no_shadow }
  // the bed: a steel frame on castors
  union {
    box { <-0.42, BedTop - 0.08, -0.98>, <0.42, BedTop - 0.04, 0.98> }
    #for (I, -1, 1, 2) #for (J, -1, 1, 2)
      cylinder { <I * 0.38, 0.1, J * 0.92>, <I * 0.38, BedTop - 0.05, J * 0.92>, 0.018 }
      sphere { <I * 0.38, 0.06, J * 0.92>, 0.05 }
    #end #end
    T_Metal(rgb <0.55, 0.56, 0.56>)
    translate <0.05, 0, BedZ>
  }
  // the sheet over whoever lies there: small, much smaller than a boy, on her back, the
  // head, the chest, the knees and the feet pushing it up; it falls over the bed's sides
  // in folds, and it is wet through in places
  #declare Body = function(x, z) {
    0.11 * exp(-pow(x / 0.1, 2) - pow((z - 0.72) / 0.11, 2))                                // head
    + 0.1 * exp(-pow(x / 0.17, 2) - pow((z - 0.3) / 0.24, 2))                              // chest
    + 0.05 * exp(-pow(x / 0.2, 2) - pow(z / 0.6, 2))                                       // the cloth between
    + 0.05 * exp(-pow(x / 0.15, 2) - pow((z + 0.3) / 0.25, 2))                             // legs
    + 0.07 * exp(-pow((x - 0.07) / 0.06, 2) - pow((z + 0.64) / 0.08, 2))                   // feet
    + 0.07 * exp(-pow((x + 0.07) / 0.06, 2) - pow((z + 0.64) / 0.08, 2))
  }
  // the cloth stretched between the highest points: a soft max over the body's width
  #declare Sheet = function(x, z) { 0.02 + 1.05 * Body(x, z) + 0.25 * Body(x * 0.6, z * 0.9)
    + 0.006 * sin(x * 40 + z * 7) * sin(z * 23) }
  // the hanging: the sheet falls off the bed's sides and ends, its edge in folds
  #declare Hang = function(x, z) {
    1 / (1 + exp(-80 * (0.44 + 0.012 * sin(z * 19) - abs(x - 0.05))))
    * 1 / (1 + exp(-80 * (0.99 + 0.01 * sin(x * 23) - abs(z - BedZ)))) }
  // as a height field over the bed: a mesh, quick to trace; 0 is 30 cm under the top
  height_field {
    // (the field's rows run from its far end: hence 1 - y)
    function 260, 480 { Hang(x * 1.2 - 0.55, (1 - y) * 2.2 + BedZ - 1.1) * (0.3 + Sheet(x * 1.2 - 0.6, (1 - y) * 2.2 - 1.1)) / 0.6 }
    smooth water_level 0.02
    scale <1.2, 0.6, 2.2> translate <-0.55, BedTop - 0.3, BedZ - 1.1>
    texture {
      pigment { bozo turbulence 0.5 scale 0.15 colour_map { [0 rgb <0.6, 0.62, 0.62>] [1 rgb <0.68, 0.7, 0.7>] } }
      normal { average normal_map { [1 wrinkles 0.5 scale 0.12] [1 bumps 0.08 scale 0.003] } }
      finish { ambient 0 diffuse 0.8 specular 0.03 }
    }
    texture {  // damp: darker, a little glossy, where it clings
      pigment { bozo turbulence 0.6 scale <0.25, 0.25, 0.35> colour_map { [0.62 rgbt 1] [0.72 rgbt <0.45, 0.48, 0.49, 0.45>] [1 rgbt <0.4, 0.43, 0.44, 0.25>] } }
      normal { wrinkles 0.4 scale 0.08 }
      finish { ambient 0 diffuse 0.6 specular 0.4 roughness 0.01 }
    }
  }
  // at the head: a small table, the incense holder and its thin smoke
  box { <-0.25, 0, BedZ + 1.2>, <0.35, 0.62, BedZ + 1.55> T_Wood(rgb <0.25, 0.18, 0.12>) }
  cylinder { <0.05, 0.62, BedZ + 1.38>, <0.05, 0.68, BedZ + 1.38>, 0.05 T_Metal(rgb <0.35, 0.3, 0.22>) }
  cylinder { <0.05, 0.68, BedZ + 1.38>, <0.07, 0.86, BedZ + 1.36>, 0.0015 texture { pigment { rgb <0.2, 0.25, 0.15> } } }
  sphere { <0.07, 0.86, BedZ + 1.36>, 0.002 texture { pigment { rgb <1, 0.4, 0.1> } finish { ambient 0 emission 3 diffuse 0 } } }
  sphere_sweep { cubic_spline 7,
    <0.07, 0.82, BedZ + 1.36>, 0.001, <0.07, 0.861, BedZ + 1.36>, 0.0012, <0.08, 0.95, BedZ + 1.35>, 0.0018,
    <0.05, 1.05, BedZ + 1.37>, 0.0026, <0.09, 1.16, BedZ + 1.33>, 0.0035, <0.06, 1.3, BedZ + 1.36>, 0.005,
    <0.1, 1.42, BedZ + 1.32>, 0.006
    texture { pigment { rgbt <0.8, 0.82, 0.85, 0.75> } finish { ambient 0 emission 0.25 diffuse 0.3 } } no_shadow }
  box { <0.2, 0.62, BedZ + 1.3>, <0.27, 0.7, BedZ + 1.45> texture { pigment { rgb <0.6, 0.58, 0.5> } finish { F_Matte } } }
}
