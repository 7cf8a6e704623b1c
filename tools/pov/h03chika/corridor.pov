// The ground-floor corridor of the hospital at night, seen from the stairs at its end:
// twenty steps of linoleum to a far end where the lights are off, closed doors on both
// sides, handrails, one ceiling light left on, the green light over an exit, the red
// lamp of a fire hose cabinet. At the far end a frosted window lets in almost nothing.
// Settings (numbers, given with Declare=):
//   Shadow  1 a small bent figure stands at the far end, against the window
//   Face    1 the old woman's face right in front of the viewer (the dream)
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "hospital.inc"
#include "oldwoman.inc"

#ifndef (Shadow) #declare Shadow = 0; #end
#ifndef (Face) #declare Face = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 charset utf8 }

#declare HalfW = 1.2;
#declare Ceil = 2.6;
#declare EndZ = 14.6;

#if (Face)
  PortraitCam(<0.15, 1.5, -0.4>, <0.08, 1.3, 8>, 52)
#else
  PortraitCam(<0.15, 1.5, -0.4>, <0.05, 0.8, 8>, 52)
#end

// ---------------------------------------------------------------- light
// the one light left on is over the stairs behind me; the corridor is in its tail
CeilingLight(<0, Ceil, -1.2>, (Face ? 0.05 : 0.5))
ExitLight(HalfW, 1, 2.28, 5.2, 1.3)
FireLamp(-HalfW, -1, 1.75, 10.2)
// the night outside the frosted window at the far end: a street light somewhere beyond
light_source { <0.2, 1.7, EndZ + 2.5> colour rgb <0.16, 0.18, 0.22>
  spotlight point_at <0, 1.2, EndZ> radius 30 falloff 60 fade_distance 2 fade_power 2 }
Fill(<0, 2.2, -1>, rgb <0.004, 0.005, 0.006>)

// ---------------------------------------------------------------- the corridor
union {
  box { <-HalfW - 0.2, -0.1, -2>, <HalfW + 0.2, 0, EndZ + 0.2> T_Lino(rgb <0.36, 0.4, 0.37>) }
  box { <-HalfW - 0.2, Ceil, -2>, <HalfW + 0.2, Ceil + 0.1, EndZ + 0.2> T_Plaster(rgb <0.6, 0.6, 0.57>) }
  // walls, and the end wall with its window
  box { <-HalfW - 0.2, 0, -2>, <-HalfW, Ceil, EndZ> T_WallPaint(rgb <0.62, 0.6, 0.53>) }
  box { <HalfW, 0, -2>, <HalfW + 0.2, Ceil, EndZ> T_WallPaint(rgb <0.62, 0.6, 0.53>) }
  // the lower part of the walls painted darker, a rail along its top
  box { <-HalfW, 0, -2>, <-HalfW + 0.006, 0.9, EndZ> T_WallPaint(rgb <0.33, 0.38, 0.36>) }
  box { <HalfW - 0.006, 0, -2>, <HalfW, 0.9, EndZ> T_WallPaint(rgb <0.33, 0.38, 0.36>) }
  difference {
    box { <-HalfW - 0.2, 0, EndZ>, <HalfW + 0.2, Ceil, EndZ + 0.2> }
    box { <-0.55, 0.95, EndZ - 0.1>, <0.55, 2.05, EndZ + 0.3> }
    T_WallPaint(rgb <0.3, 0.3, 0.27>)
  }
  // the frosted glass: grey, lit from outside only faintly, a mullion across it
  box { <-0.55, 0.95, EndZ + 0.1>, <0.55, 2.05, EndZ + 0.12>
    texture { pigment { bozo turbulence 0.6 scale 0.3 colour_map { [0 rgb <0.05, 0.055, 0.065>] [1 rgb <0.075, 0.08, 0.095>] } }
      finish { ambient 0 emission 0.4 diffuse 0.2 } } }
  box { <-0.56, 1.48, EndZ + 0.05>, <0.56, 1.52, EndZ + 0.1> T_Metal(rgb <0.3, 0.3, 0.3>) }
  box { <-0.02, 0.95, EndZ + 0.05>, <0.02, 2.05, EndZ + 0.1> T_Metal(rgb <0.3, 0.3, 0.3>) }
  // skirting along both walls
  box { <-HalfW, 0, -2>, <-HalfW + 0.012, 0.1, EndZ> T_Metal(rgb <0.22, 0.25, 0.23>) }
  box { <HalfW - 0.012, 0, -2>, <HalfW, 0.1, EndZ> T_Metal(rgb <0.22, 0.25, 0.23>) }
  HandRail(-HalfW, -1, -1, EndZ - 0.2, 0.8)
  HandRail(HalfW, 1, -1, EndZ - 0.2, 0.8)
  // the doors of the consulting rooms, all shut
  #for (Z, 1.2, 12.2, 3.6)
    SlidingDoor(-HalfW, -1, Z, 1.0, rgb <0.55, 0.58, 0.56>)
  #end
  #for (Z, 3.0, 12.2, 3.6)
    SlidingDoor(HalfW, 1, Z, 1.0, rgb <0.55, 0.58, 0.56>)
  #end
  // the lights that are off
  #for (Z, 1.6, EndZ - 1, 2.8)
    CeilingLight(<0, Ceil, Z>, 0)
  #end
  // a fire hose cabinet under its lamp, a bench against the wall
  box { <-HalfW, 0.5, 9.85>, <-HalfW + 0.18, 1.6, 10.55> T_PaintedSteel(rgb <0.5, 0.12, 0.09>, 0.05) }
  box { <HalfW - 0.42, 0.4, 8.4>, <HalfW - 0.05, 0.45, 10.2> T_Cloth(rgb <0.16, 0.2, 0.24>) }
  box { <HalfW - 0.4, 0, 8.5>, <HalfW - 0.36, 0.4, 10.1> T_Metal(rgb <0.4, 0.4, 0.4>) }
 
}

// ---------------------------------------------------------------- who is there
#if (Shadow)
  // twenty steps away, against the window: a shape only
  object { OldWomanStanding() translate <0.12, 0, EndZ - 0.9> }
#end
#if (Face)
  // right in front of me, a little below my eyes: the lamp behind me finds the top of
  // her head, the green of the exit light the side of her face, the floor's sheen her eyes
  #include "oldface_mesh.inc"
  #declare FaceAt = <0.1, 1.5, -0.1>;
  // the wet of her eyes catching the lamp behind me
  #declare OW_Glint = light_source { <0.05, 0.1, -0.6> colour rgb 0.1 }
  object { OldWomanHead(0.35, 0) rotate <6, -16, 4> translate FaceAt }
  // her shoulders under it, bent forward, in dark clothes, unlit
  blob { threshold 0.5
    cylinder { <-0.16, 0, 0>, <0.16, 0, 0>, 0.16, 1 }
    cylinder { <0, 0, 0>, <0, -0.5, 0.06>, 0.32, 1 }
    translate FaceAt + <0, -0.25, 0.1>
    texture { pigment { rgb 0.02 } finish { ambient 0 diffuse 0.4 } } }
  // the exit light's green on one side of her face, a little of the floor's sheen under it
  light_source { <0.9, 1.7, 0.4> colour rgb <0.1, 0.5, 0.22>
    spotlight point_at FaceAt radius 8 falloff 16 }
  light_source { <0.1, 1.0, -0.35> colour rgb <0.015, 0.016, 0.018>
    spotlight point_at FaceAt radius 6 falloff 14 }
#end
