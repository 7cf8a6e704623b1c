// Her face: the woman of the slope, seen at last. A young woman's face (the sculpture
// womanhead.py, from the shared head), pale, the skin with its pores and blotches; long
// wet black hair parted in the middle, hanging round her face and fallen over her right
// eye; the eyes small and dark under heavy lids, the mouth only a faint line drawn up at
// its corners. One hard light; most of her is lost in the dark.
// Settings (numbers, given with Declare=):
//   View   0 behind the glass of the upstairs window, a little way off: lit from above
//          by the street light, the glass showing the evening behind me
//          1 close, no glass between us, her eyes on mine: lit from above and in front,
//          by the porch light behind me
//   Smile, Part, Stare, Tilt  her face (read by womanhead.py)
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "transforms.inc"

#ifndef (View) #declare View = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 10 ambient_light 0 }

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) #declare Cam = <0.05, -0.005, -0.5>; PortraitCam(Cam, <0.008, -0.04, 0>, 27) #break
  #case (1) #declare Cam = <0.025, 0.005, -0.25>; PortraitCam(Cam, <0.008, -0.03, 0>, 34) #break
#end

// ---------------------------------------------------------------- light
#if (View = 0)
  // the street light at the corner, higher than the window and to her left, through
  // the glass: her brows shade her eyes
  SpotLamp(<0.55, 0.5, -1.0>, <0.03, 0.008, -0.06>, rgb <0.85, 0.92, 1.05> * 2.0, 0, 4, 0, 1.5)
#else
  // the porch light above and behind me, through the open door: her brows shade her
  // eyes, the light falls off over her chin and into the curtains of her hair
  SpotLamp(<0.24, 0.26, -0.5>, <0.032, -0.002, -0.07>, rgb <1.0, 0.93, 0.84> * 1.6, 0, 4.8, 0, 0.8)
#end
// what little comes from where I stand: enough for the wet of her eyes
light_source { Cam + <0.02, 0.03, 0> colour rgb <0.03, 0.03, 0.035> shadowless }

// ---------------------------------------------------------------- her head
#include "womanhead_mesh.inc"
#declare Skin = rgb <0.64, 0.6, 0.57>;
#declare Mw = W5_MouthW * 1000;
#declare My = W5_MouthY * 1000;
#declare Head = object { Sculpt_womanhead }
object { Head
  // the skin: pores, fine creases, a sheen rather than a shine, a little light let through
  texture {
    pigment { bozo turbulence 0.6 scale 0.02
      colour_map { [0 Skin * 0.94] [0.5 Skin] [0.8 Skin * 1.03] [1 Skin * <0.97, 0.9, 0.9>] } }
    normal { average normal_map {
      [1 granite 0.06 scale 0.0015]
      [2 bumps 0.3 scale 0.00025]
      [1 wrinkles 0.12 scale <0.006, 0.002, 0.006>] } }
    finish { ambient 0 diffuse 0.68, 0.14 brilliance 0.8 specular 0.05 roughness 0.06 }
  }
  // blotches: a faint uneven redness and grey under the pale
  texture {
    pigment { granite turbulence 0.4 scale 0.09
      colour_map { [0.25 rgbt 1] [0.55 rgbt <0.62, 0.46, 0.46, 0.7>] [0.75 rgbt <0.5, 0.5, 0.56, 0.75>] [1 rgbt 1] } }
    finish { ambient 0 diffuse 0.68, 0.14 brilliance 0.8 specular 0.05 roughness 0.06 }
  }
  // a faint redness at the wings of her nose and the inner corners of her eyes
  texture {
    pigment { function { max(0, 1 - sqrt(pow((abs(x) * 1000 - 9) / 9, 2) + pow((y * 1000 + 26) / 12, 2))) * 0.7
                       + max(0, 1 - sqrt(pow((abs(x) * 1000 - 16) / 6, 2) + pow((y * 1000 - 8) / 6, 2))) * 0.5 }
      colour_map { [0 rgbt 1] [1 rgbt <0.75, 0.5, 0.5, 0.55>] } }
    finish { ambient 0 diffuse 0.68, 0.14 brilliance 0.8 specular 0.05 roughness 0.06 }
  }
  // the dark round her eyes, where the skin is thin
  texture {
    pigment { function { max(0, 1 - sqrt(pow((abs(x) * 1000 - 30) / 16, 2) + pow((y * 1000 - 5) / 12, 2))) }
      colour_map { [0 rgbt 1] [0.5 rgbt <0.5, 0.44, 0.46, 0.8>] [1 rgbt <0.4, 0.34, 0.36, 0.65>] } }
    finish { ambient 0 diffuse 0.68, 0.14 brilliance 0.8 specular 0.05 roughness 0.06 }
  }
  // the lips, a little darker and duller than the skin, no colour put on them
  texture {
    pigment { function { max(0, 1 - sqrt(pow(x * 1000 / (Mw * 0.9), 2) + pow((y * 1000 - My) / 7, 2))) }
      colour_map { [0 rgbt 1] [0.3 rgbt <0.6, 0.45, 0.45, 0.6>] [1 rgbt <0.55, 0.38, 0.4, 0.4>] } }
    finish { ambient 0 diffuse 0.6, 0.1 specular 0.15 roughness 0.02 }
  }
  // thin brows
  texture {
    pigment { function { max(0, 1 - abs(y * 1000 - 23 + 0.012 * pow(abs(x * 1000) - 26, 2)) / (2.6 - abs(x) * 40)) * max(0, min(1, (abs(x) - 0.011) * 300)) * (abs(x) < 0.046) }
      turbulence <0.0004, 0.0008, 0> octaves 3
      colour_map { [0 rgbt 1] [0.5 rgbt <0.05, 0.04, 0.035, 0.75>] [1 rgbt <0.03, 0.025, 0.02, 0.45>] } }
    normal { wrinkles 0.4 scale <0.002, 0.0006, 0.002> }
    finish { ambient 0 diffuse 0.5 specular 0.1 }
  }
  // the lashes along the edges of her lids, heavy above, faint below (the lids' arcs as
  // the sculpture cuts them: corners 14 mm either side of the eye, the outer one higher)
  #declare Up = W5_LidUp * 1000;
  #declare Dn = W5_LidDown * 1000;
  #declare Ru = (196 + Up * Up) / (2 * Up);
  #declare Rd = (196 + Dn * Dn) / (2 * Dn);
  #declare Ex = W5_EyeR.x * 1000 + 0.5;
  #declare Ey = W5_EyeR.y * 1000 + 0.2;
  #declare LX = function(x) { abs(x) * 1000 - Ex }
  #declare LY = function(x, y) { y * 1000 - Ey - 1.2 * LX(x) / 14 }
  texture {
    pigment { function { max(0, 1 - abs(sqrt(pow(LX(x), 2) + pow(LY(x, y) + Ru - Up, 2)) - Ru + 0.3) / (0.9 + 0.5 * (LX(x) > 0))) * (abs(LX(x)) < 14.5) * (LY(x, y) > -1) }
      colour_map { [0 rgbt 1] [0.4 rgbt <0.02, 0.016, 0.014, 0.4>] [1 rgb <0.01, 0.008, 0.007>] } }
    finish { ambient 0 diffuse 0.4 specular 0.3 roughness 0.02 }
  }
  texture {
    pigment { function { max(0, 1 - abs(sqrt(pow(LX(x), 2) + pow(LY(x, y) - Rd + Dn, 2)) - Rd + 0.2) / 0.6) * (abs(LX(x)) < 13) * (LY(x, y) < 1) }
      colour_map { [0 rgbt 1] [1 rgbt <0.08, 0.06, 0.06, 0.5>] } }
    finish { ambient 0 diffuse 0.5 specular 0.4 roughness 0.01 }
  }
  // her throat, in the shadow of her jaw
  texture {
    pigment { function { min(1, max(0, (-y - 0.085) / 0.03)) } colour_map { [0 rgbt 1] [1 rgbt <0.02, 0.02, 0.02, 0.1>] } }
    finish { ambient 0 diffuse 0.5 }
  }
  // the scalp under the hair, over the crown and behind her temples
  texture {
    pigment { function { (y > 0.078) | (z > -0.035 & y > -0.07) } colour_map { [0 rgbt 1] [1 rgb 0.004] } }
    finish { ambient 0 diffuse 0.2 }
  }
}
// the dark inside her mouth, behind the lips' line
sphere { 0, 1 scale <Mw * 0.0009, 0.012, 0.02> translate <0, My / 1000, -0.045>
  texture { pigment { rgb 0.003 } finish { ambient 0 diffuse 0.3 } } }
// her eyes, looking at me: the iris almost black, the white dull, wet
#for (Side, -1, 1, 2)
  #declare E = (Side < 0 ? W5_EyeL : W5_EyeR);
  #declare R = W5_EyeRad;
  sphere { 0, R
    texture {
      pigment { function { -z / R }
        colour_map {
          [0.0 rgb <0.3, 0.22, 0.21>] [0.6 rgb <0.4, 0.36, 0.34>] [0.88 rgb <0.42, 0.4, 0.37>]
          [0.89 rgb <0.012, 0.01, 0.009>] [0.95 rgb <0.022, 0.016, 0.012>] [0.975 rgb <0.016, 0.012, 0.01>]
          [0.982 rgb 0.004] [1 rgb 0.004] } }
      finish { ambient 0 diffuse 0.5 specular 1.3 roughness 0.0012 reflection 0.04 }
    }
    Reorient_Trans(-z, Cam - E)
    translate E
  }
#end

// ---------------------------------------------------------------- her hair
#include "hair.inc"
#declare HairTex = texture {
  pigment { rgb <0.012, 0.011, 0.011> }
  finish { ambient 0 diffuse 0.35 specular 0.35 roughness 0.012 }
}
object { W5_Hair(Head, 420, 12, (View = 1 ? 3 : 1), 14, 517) texture { HairTex } }
// behind her neck, the dark mass of the rest of it, so nothing shows through the locks
cylinder { <0, 0.0, 0.075>, <0, -0.3, 0.085>, 0.065 texture { pigment { rgb 0.004 } finish { ambient 0 diffuse 0.2 } } }
// what little of her shoulders shows, far down in the dark: a pale blouse
superellipsoid { <0.6, 0.6> scale <0.2, 0.08, 0.1> translate <0, -0.3, 0.03> T_Cloth(rgb <0.3, 0.3, 0.29>) }
// behind her, the dark of the room
plane { z, 0.6 texture { pigment { rgb 0.003 } finish { ambient 0 diffuse 0.3 } } }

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
