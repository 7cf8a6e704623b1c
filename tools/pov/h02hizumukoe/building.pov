// The sixth floor of the old office building at night, its ceiling lights off: the
// corridor from my office's door to the lift hall at its end, lit only by the green
// emergency lights; the one old lift.
// Settings (numbers, given with Declare=):
//   View  0 down the corridor from my office's open door,
//         1 the lift hall, before the lift's doors,
//         2 into the lift car through its open doors
//   Floor which of the seven floor lamps over the lift is lit (1 to 7, 0 none)
//   Open  how far the lift's doors stand open, 0 to 1
//   Face  1 a large pale face deep in the dark car, its mouth torn open (the row gives
//         the head's settings, Roar and the rest, and sculpt=head: see head.inc)
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "shapes.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Floor) #declare Floor = 4; #end
#ifndef (Open) #declare Open = 0; #end
#ifndef (Face) #declare Face = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }
#declare R = seed(6117);

#declare HalfW = 0.9;          // the corridor: 1.8 m wide
#declare Ceil = 2.45;
#declare HallZ = 13.2;         // where the lift hall begins
#declare EndZ = 15.6;          // the hall's far wall, the lift in it
#declare LiftX = 0.55;         // the lift's doors, centred here in the far wall
#declare C_Green = rgb <0.18, 1.0, 0.45>;
#declare C_Wall = rgb <0.5, 0.5, 0.47>;

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<0.25, 1.58, 0.2>, <0.12, 1.02, 14>, 42) #break
  #case (1) PortraitCam(<-0.1, 1.55, EndZ - 2.9>, <LiftX, 1.45, EndZ>, 42) #break
  #case (2) PortraitCam(<LiftX + 0.06, 1.45, EndZ - 1.15>, <LiftX, 1.22, EndZ + 1.2>, 44) #break
#end

// ---------------------------------------------------------------- light
// the green emergency lights: one halfway down the corridor, one over the stair door
#macro GreenLamp(At, Facing)
  light_source {
    At + Facing * 0.08 colour C_Green * 0.22
    area_light x * 0.3, y * 0.1, 3, 2 adaptive 1
    fade_distance 1.3 fade_power 2
  }
  // the sign itself: a green glow in a white case, nothing written on it
  union {
    box { <-0.19, -0.075, -0.035>, <0.19, 0.075, 0.0> texture { pigment { rgb 0.5 } finish { F_Satin } } }
    box { <-0.165, -0.055, -0.037>, <0.165, 0.055, -0.034>
      texture { pigment { C_Green } finish { ambient 0 diffuse 0 emission 0.9 } } }
    no_shadow
    #if (Facing.x > 0.5) rotate y * -90 #end
    #if (Facing.x < -0.5) rotate y * 90 #end
    translate At
  }
#end
GreenLamp(<-HalfW, 2.15, 6.8>, x)
GreenLamp(<HalfW + 1.6, 2.2, HallZ + 0.55>, -x)
GreenLamp(<-HalfW, 2.15, 11.5>, x)
Fill(<0, 2, 0>, rgb <0.0012, 0.002, 0.0015>)
// the light in the lift's car comes through the gap when the doors open (off: none)
// the call button and the lamp over the doors glow too faintly to light anything

// ---------------------------------------------------------------- surfaces
#declare T_Lino = texture {
  pigment { granite scale 0.25 colour_map { [0 rgb <0.2, 0.2, 0.19>] [0.6 rgb <0.24, 0.235, 0.22>] [1 rgb <0.17, 0.17, 0.16>] } }
  normal { average normal_map { [1 bumps 0.08 scale 0.01] [1 dents 0.2 scale 0.3] } }
  finish { ambient 0 diffuse 0.6 specular 0.5 roughness 0.008 reflection { 0.02, 0.12 fresnel } }
}
#declare T_Brushed = texture {
  pigment { rgb <0.5, 0.5, 0.5> }
  normal { bumps 0.06 scale <0.0004, 0.3, 0.0004> }
  finish { ambient 0 diffuse 0.35 specular 0.5 roughness 0.02 metallic reflection 0.12 }
}

// ---------------------------------------------------------------- the corridor
// walls, the floor, the ceiling with its dead fluorescent lights, a skirting
difference {
  box { <-HalfW - 0.1, -0.1, -1>, <HalfW + 0.1, Ceil + 0.1, HallZ + 0.01> }
  box { <-HalfW, -0.2, -1.5>, <HalfW, Ceil, HallZ + 0.5> }
  // the doorways of the other offices, on the left
  #for (K, 0, 2)
    box { <-HalfW - 0.2, 0, 3.2 + K * 3.9>, <-HalfW + 0.01, 2.0, 4.08 + K * 3.9> }
  #end
  // my office's doorway, on the right where I stand
  box { <HalfW - 0.01, 0, -0.5>, <HalfW + 0.2, 2.0, 0.4> }
  T_Plaster(C_Wall)
}
box { <-HalfW, -0.1, -1>, <HalfW, 0, HallZ + 0.01> texture { T_Lino } }
box { <-HalfW - 0.1, Ceil, -1>, <HalfW + 0.1, Ceil + 0.1, HallZ> T_Plaster(rgb 0.45) }
#for (S, -1, 1, 2)
  box { <S * HalfW - 0.012, 0, -1>, <S * HalfW + 0.012, 0.08, HallZ> texture { pigment { rgb 0.08 } finish { F_Satin } } }
#end
#for (K, 0, 5)
  union {
    box { <-0.08, Ceil - 0.07, -0.6>, <0.08, Ceil, 0.6> texture { pigment { rgb 0.55 } finish { F_Satin } } }
    cylinder { <0, Ceil - 0.075, -0.58>, <0, Ceil - 0.075, 0.58>, 0.014 texture { pigment { rgb 0.6 } finish { ambient 0 diffuse 0.5 specular 0.4 roughness 0.01 } } }
    translate z * (2.4 + K * 2.2)
  }
#end

// a steel office door in a doorway on the left, shut, its pane of frosted glass dark
#macro OfficeDoor(Z)
  union {
    difference {
      box { <-HalfW - 0.04, 0, Z>, <-HalfW - 0.0, 2.0, Z + 0.88> }
      box { <-HalfW - 0.1, 1.12, Z + 0.19>, <-HalfW + 0.1, 1.84, Z + 0.69> }
      T_PaintedSteel(rgb 0.33, 0.05)
    }
    box { <-HalfW - 0.025, 1.12, Z + 0.19>, <-HalfW - 0.018, 1.84, Z + 0.69>
      texture { pigment { rgb <0.05, 0.06, 0.06> } normal { bumps 0.2 scale 0.002 } finish { ambient 0 diffuse 0.4 specular 0.3 roughness 0.02 } } }
    sphere { <-HalfW + 0.05, 0.95, Z + 0.8>, 0.03 T_Metal(rgb 0.55) }
    cylinder { <-HalfW, 0.95, Z + 0.8>, <-HalfW + 0.03, 0.95, Z + 0.8>, 0.011 T_Metal(rgb 0.55) }
    // the frame
    difference {
      box { <-HalfW - 0.05, 0, Z - 0.05>, <-HalfW + 0.012, 2.05, Z + 0.93> }
      box { <-HalfW - 0.1, -0.1, Z>, <-HalfW + 0.1, 2.0, Z + 0.88> }
      T_PaintedSteel(rgb 0.3, 0.05)
    }
  }
#end
#for (K, 0, 2)
  OfficeDoor(3.2 + K * 3.9)
#end
// a fire hose cabinet on the right wall, red steel, closed
box { <HalfW - 0.16, 0.9, 8.6>, <HalfW, 1.7, 9.3> T_PaintedSteel(rgb <0.35, 0.05, 0.04>, 0.06) }
// a fire extinguisher on the floor by the hose cabinet
union {
  cylinder { <HalfW - 0.12, 0, 9.5>, <HalfW - 0.12, 0.45, 9.5>, 0.075 }
  sphere { <HalfW - 0.12, 0.45, 9.5>, 0.075 scale <1, 0.5, 1> translate y * 0.22 }
  T_PaintedSteel(rgb <0.4, 0.05, 0.03>, 0.02)
}

// ---------------------------------------------------------------- the lift hall
union {
  difference {
    box { <-HalfW - 0.1, -0.1, HallZ>, <HalfW + 1.7, Ceil + 0.1, EndZ + 0.15> }
    box { <-HalfW, -0.2, HallZ - 0.5>, <HalfW + 1.6, Ceil, EndZ> }
    // the lift's doorway
    box { <LiftX - 0.45, 0, EndZ - 0.1>, <LiftX + 0.45, 2.05, EndZ + 0.3> }
    // the stair door's, on the right
    box { <HalfW + 1.5, 0, HallZ + 0.7>, <HalfW + 1.8, 2.0, HallZ + 1.6> }
  }
  T_Plaster(C_Wall * 0.95)
}
box { <-HalfW, -0.1, HallZ>, <HalfW + 1.6, 0, EndZ> texture { T_Lino } }
box { <-HalfW, Ceil, HallZ>, <HalfW + 1.6, Ceil + 0.1, EndZ> T_Plaster(rgb 0.45) }
// the stair door: heavy steel, shut
box { <HalfW + 1.56, 0, HallZ + 0.7>, <HalfW + 1.6, 2.0, HallZ + 1.6> T_PaintedSteel(rgb <0.28, 0.3, 0.3>, 0.1) }
box { <HalfW + 1.52, 0.95, HallZ + 0.78>, <HalfW + 1.56, 0.98, HallZ + 0.95> T_Metal(rgb 0.4) }

// the lift: steel doors in a steel frame, the row of floor lamps over them, the call button
#declare DoorGap = Open * 0.42;
union {
  // the frame round the doorway
  difference {
    box { <LiftX - 0.55, 0, EndZ - 0.02>, <LiftX + 0.55, 2.15, EndZ + 0.02> }
    box { <LiftX - 0.45, -0.1, EndZ - 0.1>, <LiftX + 0.45, 2.05, EndZ + 0.1> }
  }
  // the two doors, meeting in the middle
  box { <LiftX - 0.45 - DoorGap, 0.005, EndZ + 0.03>, <LiftX - DoorGap - 0.002, 2.05, EndZ + 0.055> }
  box { <LiftX + DoorGap + 0.002, 0.005, EndZ + 0.03>, <LiftX + 0.45 + DoorGap, 2.05, EndZ + 0.055> }
  texture { T_Brushed }
 
}
// the sill, worn
box { <LiftX - 0.45, -0.01, EndZ - 0.06>, <LiftX + 0.45, 0.004, EndZ + 0.04> T_Metal(rgb 0.4) }
// the floor lamps: seven small round lamps in a plate, no numbers
object { Round_Box_Union(<LiftX - 0.3, 2.22, EndZ - 0.012>, <LiftX + 0.3, 2.32, EndZ>, 0.005) texture { T_Brushed } }
#for (K, 1, 7)
  sphere { 0, 0.018 scale <1, 1, 0.4> translate <LiftX - 0.27 + (K - 1) * 0.09, 2.27, EndZ - 0.012>
    #if (K = Floor)
      texture { pigment { rgb <1, 0.55, 0.2> } finish { ambient 0 diffuse 0 emission 2.2 } }
    #else
      texture { pigment { rgb <0.12, 0.1, 0.08> } finish { ambient 0 diffuse 0.3 specular 0.6 roughness 0.01 } }
    #end
    no_shadow
  }
#end
// the call button: a round button in a small plate beside the doors, lit
object { Round_Box_Union(<LiftX + 0.66, 0.98, EndZ - 0.012>, <LiftX + 0.76, 1.22, EndZ>, 0.006) texture { T_Brushed } }
sphere { 0, 0.022 scale <1, 1, 0.45> translate <LiftX + 0.71, 1.1, EndZ - 0.012>
  texture { pigment { rgb <1, 0.6, 0.25> } finish { ambient 0 diffuse 0 emission 1.6 } } no_shadow }
light_source { <LiftX + 0.71, 1.1, EndZ - 0.05> colour rgb <0.05, 0.025, 0.01> fade_distance 0.12 fade_power 2 }

// the car behind the doors: a dark box, its ceiling light off
union {
  difference {
    box { <LiftX - 0.72, -0.05, EndZ + 0.06>, <LiftX + 0.72, 2.35, EndZ + 1.6> }
    box { <LiftX - 0.68, 0, EndZ + 0.0>, <LiftX + 0.68, 2.3, EndZ + 1.55> }
  }
  texture { pigment { rgb <0.22, 0.2, 0.17> } normal { bumps 0.05 scale 0.01 } finish { ambient 0 diffuse 0.5 specular 0.2 roughness 0.03 } }
 
}
// its handrail along the back
cylinder { <LiftX - 0.6, 0.9, EndZ + 1.5>, <LiftX + 0.6, 0.9, EndZ + 1.5>, 0.015 T_Metal(rgb 0.5) }

#if (Face)
  #include "head.inc"
  // pale, twice a man's size, lit by nothing but a narrow slant of the hall's green light
  // thrown up off the floor past the doors: it finds the open mouth, while the brow and
  // where the eyes should be stay in the dark
  light_group {
    object { H2_Head(rgb <0.6, 0.6, 0.56>) rotate y * 4 rotate x * -4 scale 2.6 translate <LiftX - 0.02, 1.42, EndZ + 0.8> }
    light_source { <LiftX + 0.3, 0.9, EndZ - 1.0> colour C_Green * 0.16
      spotlight point_at <LiftX - 0.02, 1.21, EndZ + 0.6> radius 2 falloff 6.5 tightness 5
      area_light x * 0.3, y * 0.1, 3, 2 adaptive 1 fade_distance 1.2 fade_power 2 }
    global_lights off
  }
#end
