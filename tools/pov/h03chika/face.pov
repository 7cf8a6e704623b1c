// Her face, too close. She lies on her back under the sheet; I have lifted its edge, and
// the only light is what comes in under it, from below her chin.
// Settings (numbers, given with Declare=):
//   View  0 the sheet just lifted: her face right under my nose, the sheet's edge across
//           the foot of the picture; 1 closer still, out of the black: the eyes and the
//           open mouth (the ending)
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "oldwoman.inc"
#include "oldface_mesh.inc"

#ifndef (View) #declare View = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

// I look down into the gap at her, a hand's breadth away; she lies a little turned
#switch (View)
  #case (0) PortraitCam(<0.05, 0.04, -0.4>, <0.004, -0.056, -0.04>, 25) #break
  #case (1) PortraitCam(<0.012, -0.01, -0.175>, <0.004, -0.036, -0.04>, 46) #break
#end

// the light from the room, coming in under the lifted sheet from her feet: low, hard,
// cold, grazing across her face from one side so the far side is lost;
// a trace of it thrown back off the sheet onto her brow
#if (View = 0)
  light_source { <0.22, -0.16, -0.16> colour rgb <0.42, 0.47, 0.52>
    spotlight point_at <0, -0.03, -0.05> radius 10 falloff 22 tightness 5 }
#else
  light_source { <0.26, -0.2, -0.05> colour rgb <0.34, 0.38, 0.42>
    spotlight point_at <0, -0.03, -0.05> radius 10 falloff 22 tightness 5 }
#end
light_source { <-0.1, 0.25, -0.2> colour rgb <0.012, 0.013, 0.015> spotlight point_at <0, 0.02, -0.04> radius 6 falloff 16 }

// the wet of her eyes catching the room's light off my face
#declare OW_Glint = light_source { <0.05, 0.03, -0.38> colour rgb 0.12 }
object { OldWomanHead(0.6, 0) rotate <-6, -6, -5> }
// the wet pillow under her head, the dark beyond
sphere { 0, 1 scale <0.25, 0.25, 0.06> translate <0, 0.02, 0.16> T_Cloth(rgb <0.35, 0.36, 0.36>) }

#if (View = 0)
  // the edge of the sheet I hold up, between us, below her chin: a pale fold of cloth
  union {
    cylinder { <-0.3, 0, 0>, <0.3, 0, 0>, 0.012 }
    box { <-0.3, -0.2, -0.004>, <0.3, 0, 0.004> }
    rotate x * 30 translate <0, -0.105, -0.12>
    no_shadow
    texture {
      pigment { bozo turbulence 0.5 scale 0.1 colour_map { [0 rgb <0.66, 0.68, 0.68>] [1 rgb <0.74, 0.76, 0.76>] } }
      normal { wrinkles 0.6 scale 0.05 }
      finish { ambient 0 diffuse 0.8 }
    }
    texture {
      pigment { bozo turbulence 0.8 scale 0.06 colour_map { [0.55 rgbt 1] [0.8 rgbt <0.4, 0.42, 0.43, 0.3>] } }
      finish { ambient 0 diffuse 0.6 specular 0.4 roughness 0.01 }
    }
  }
#end
