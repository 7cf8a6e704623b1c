// Her face: the woman of the slope, seen at last. Pale, framed by long black hair parted in
// the middle, the corners of her mouth drawn up a little, the eyes dark in their hollows.
// One cold light from below and to the side; the rest of her is in the dark.
// Settings (numbers, given with Declare=):
//   View   0 behind the glass of the upstairs window, a little way off, reflections on it
//          1 close, no glass between us, her eyes on mine
//   Smile  how far the corners of her mouth are drawn up, 0 to 1 (read by womanhead.py)
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Smile) #declare Smile = 0.5; #end

global_settings { assumed_gamma 1.0 max_trace_level 10 ambient_light 0 }

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<0.05, 0.02, -0.7>, <0.0, -0.06, 0>, 30) #break
  #case (1) PortraitCam(<0.045, 0.005, -0.34>, <0.008, -0.035, 0>, 40) #break
#end

// ---------------------------------------------------------------- light
// one cold light low on her left, as from a lamp below her; a faint rim from behind
SpotLamp(<-0.3, -0.6, -0.5>, <0.005, -0.085, -0.08>, rgb <0.9, 0.95, 1.05> * (View = 0 ? 1.2 : 1.1), 1.5, 4.5, 0.1, 1.2)
Lamp(<0.35, 0.25, 0.4>, rgb <0.05, 0.05, 0.07>, 0.3, 0.6)
Fill(<0, 0, -1>, rgb <0.006, 0.006, 0.008>)

// ---------------------------------------------------------------- the head
// her head and her hair are sculptures (womanhead.py, womanhair.py), made into meshes
// for the render (the row's sculpt=womanhead,womanhair)
#include "womanhead_mesh.inc"
#include "womanhair_mesh.inc"
object { Sculpt_womanhead
  texture {
    pigment { bozo turbulence 0.5 scale 0.02 colour_map { [0 rgb <0.74, 0.72, 0.7>] [0.6 rgb <0.8, 0.78, 0.75>] [1 rgb <0.7, 0.69, 0.7>] } }
    normal { average normal_map { [1 bumps 0.08 scale 0.0005] [1 bumps 0.15 scale 0.004] } }
    finish { ambient 0 diffuse 0.72, 0.2 brilliance 0.7 specular 0.15 roughness 0.03 }
  }
}
// the eyes, deep in their sockets: dark, wet, looking at me
#for (S, -1, 1, 2)
  sphere { <S * 0.031, 0.011, -0.066>, 0.012
    texture { pigment { spherical colour_map { [0 rgb <0.2, 0.19, 0.19>] [0.15 rgb <0.18, 0.17, 0.17>] [0.25 rgb 0.015] [1 rgb 0.003] }
      scale 0.009 translate <S * 0.031, 0.011, -0.078> }
      finish { ambient 0 diffuse 0.5 specular 0.9 roughness 0.002 } }
  }
#end

// ---------------------------------------------------------------- the hair
// long, black, straight, parted in the middle, hanging in heavy locks past her shoulders
#declare HairTex = texture {
  pigment { gradient x turbulence 0.02 scale 0.0015 colour_map { [0 rgb 0.004] [0.5 rgb 0.015] [1 rgb 0.006] } }
  normal { gradient x 0.8 turbulence 0.02 scale 0.0015 }
  finish { ambient 0 diffuse 0.4 specular 0.5 roughness 0.004 } }
object { Sculpt_womanhair texture { HairTex } }
// what little of her shoulders and her white collar shows, far down in the dark
superellipsoid { <0.6, 0.6> scale <0.2, 0.08, 0.1> translate <0, -0.3, 0.03> T_Cloth(rgb <0.3, 0.3, 0.29>) }
// behind her, the dark of the room
plane { z, 0.6 texture { pigment { rgb 0.004 } finish { ambient 0 diffuse 0.3 } } }

// ---------------------------------------------------------------- the glass
#if (View = 0)
  // the window's pane, a little dusty, showing the evening behind me
  box { <-0.6, -0.8, -0.2>, <0.6, 0.6, -0.197>
    texture { pigment { rgbf <0.93, 0.95, 0.97, 0.95> } finish { ambient 0 diffuse 0 reflection 0.14 } }
    texture { pigment { bozo turbulence 0.9 scale 0.05 colour_map { [0.72 rgbt 1] [1 rgbt <0.5, 0.5, 0.52, 0.88>] } } finish { ambient 0 diffuse 0.3 } }
  }
  // its frame at the edge
  box { <0.16, -0.8, -0.23>, <0.2, 0.6, -0.19> T_Metal(rgb <0.35, 0.36, 0.37>) }
  // what the glass reflects: the dusk sky over the street
  sphere { <0, 0, 0>, 20 hollow
    texture { pigment { gradient y colour_map { [0 rgb <0.03, 0.035, 0.06>] [0.5 rgb <0.1, 0.11, 0.18>] [1 rgb <0.05, 0.05, 0.09>] } scale 40 translate y * -20 }
      finish { ambient 0 diffuse 0 emission 1 } }
    no_shadow no_image }
#end
