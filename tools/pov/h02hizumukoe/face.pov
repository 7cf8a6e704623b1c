// Under the lifted duvet, in the dark: my own face, very close, looking down at me, lit
// from below by the cold light of a phone screen just out of the picture. An ordinary
// young man's face, wrong only in its grin; the eyes wide open on me.
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#ifndef (Grin) #declare Grin = 1; #end
#ifndef (Roar) #declare Roar = 0; #end
#ifndef (Eyes) #declare Eyes = 1; #end
#ifndef (Nose) #declare Nose = 1; #end
#ifndef (Hair) #declare Hair = 1; #end
#include "head.inc"

global_settings { assumed_gamma 1.0 max_trace_level 8 ambient_light 0 }

// from below and a little to the side, the face above leaning over
PortraitCam(<0.008, -0.05, -0.3>, <0, -0.052, 0>, 30)

// the phone's screen: under the chin, towards me, its glow cold blue-white
#declare ScreenAt = <0.01, -0.155, -0.115>;
light_source {
  ScreenAt colour rgb <0.6, 0.72, 0.95> * 3.6
  spotlight point_at <0, -0.03, -0.08> radius 10 falloff 30 tightness 6
  area_light x * 0.06, z * 0.1, 5, 7 adaptive 1
  fade_distance 0.03 fade_power 2
}
// the screen itself, seen only in the wet of the eyes
box { <-0.0325, -0.003, -0.06>, <0.0325, 0, 0.06> rotate x * 25 translate ScreenAt
  texture { pigment { rgb <0.75, 0.85, 1> } finish { ambient 0 diffuse 0 emission 2 } } no_shadow }
// the last of it off the duvet's underside, very faint
Fill(<0, -0.35, -0.3>, rgb <0.002, 0.0025, 0.0035>)

object { H2_Head(rgb <0.66, 0.5, 0.4>) rotate x * -6 }
// the duvet's edge held up over the head, a dark fold across the top
isosurface {
  function { y - 0.13 + 0.012 * sin(x * 40) - 0.03 * z }
  contained_by { box { <-0.4, 0.08, -0.3>, <0.4, 0.2, 0.3> } }
  max_gradient 2
  T_Cloth(rgb <0.22, 0.26, 0.34>)
}
