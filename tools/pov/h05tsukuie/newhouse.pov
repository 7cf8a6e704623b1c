// The small new house I bought, on the evening I moved in, from the street before it: white
// walls, a grey roof, a carport, the windows dark. A quiet suburb, houses like it on either
// side, the street light at the corner just come on. Nothing old about any of it.
// Settings (numbers, given with Declare=):
//   Woman  1 a woman stands at the upstairs window, pale, looking down at me
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

#ifndef (Woman) #declare Woman = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 8 ambient_light 0 }

#declare R = seed(9509);
#declare Win = <1.2, 3.5, -0.01>;     // the centre of the upstairs window on the front

PortraitCam(<-0.6, 1.55, -8.6>, <0.6, 2.4, 0>, 44)

// ---------------------------------------------------------------- sky and light
sky_sphere { pigment { gradient y colour_map {
  [0 rgb <0.3, 0.2, 0.24>] [0.08 rgb <0.12, 0.12, 0.2>] [0.35 rgb <0.04, 0.05, 0.1>] [1 rgb <0.01, 0.012, 0.03>] } } }
Fill(<-20, 40, -30>, rgb <0.05, 0.055, 0.09>)
// the street light at the corner, new, white
SpotLamp(<-5.5, 5.2, -6.5>, <-1, 0, -2>, rgb <1.4, 1.4, 1.3>, 40, 70, 0.2, 7)

// ---------------------------------------------------------------- the street
box { <-40, -0.5, -30>, <40, 0, -3.8> T_Asphalt(rgb <0.2, 0.2, 0.2>) }
box { <-40, -0.5, -3.8>, <40, 0.08, 30> T_Concrete(rgb <0.36, 0.36, 0.35>) }
#for (X, -40, 40, 0.8)
  box { <X, 0.079, -3.8>, <X + 0.78, 0.082, -1.5> T_Concrete(rgb <0.4, 0.4, 0.39>) }
#end
union {
  cylinder { <-5.5, 0, -6.3>, <-5.5, 5.4, -6.3>, 0.08 }
  cylinder { <-5.5, 5.3, -6.3>, <-5.5, 5.3, -6.6>, 0.04 }
  T_PaintedSteel(rgb <0.55, 0.56, 0.56>, 0)
}
superellipsoid { <0.4, 0.4> scale <0.2, 0.04, 0.12> translate <-5.5, 5.2, -6.6>
  texture { pigment { rgb 1 } finish { ambient 0 diffuse 0 emission 1.6 } } no_shadow }

// ---------------------------------------------------------------- the houses
#declare White = texture {
  pigment { gradient y scale 0.15 colour_map { [0 rgb <0.66, 0.66, 0.64>] [0.9 rgb <0.7, 0.7, 0.68>] [1 rgb <0.6, 0.6, 0.58>] } }
  normal { gradient y 0.3 scale 0.15 } finish { ambient 0 diffuse 0.75 specular 0.05 } }
#declare Roof = texture { pigment { rgb 0.09 } normal { gradient z 0.3 scale 0.4 } finish { F_Satin } }
#declare Glass = texture { pigment { rgbf <0.6, 0.62, 0.66, 0.88> } finish { ambient 0 diffuse 0.02 specular 0.6 roughness 0.005 reflection 0.16 } }
#macro Window(C, W, H)
  union {
    box { C - <W / 2, H / 2, 0.02>, C + <W / 2, H / 2, 0.01> texture { Glass } }
    box { C - <W / 2 + 0.05, H / 2 + 0.05, 0.01>, C + <W / 2 + 0.05, -H / 2 + 0.0, 0.04> - y * 0 T_Metal(rgb 0.5) }
    box { C + <-W / 2 - 0.05, H / 2, -0.04>, C + <W / 2 + 0.05, H / 2 + 0.05, 0.01> T_Metal(rgb 0.5) }
    box { C + <-0.01, -H / 2, -0.04>, C + <0.01, H / 2, 0.0> T_Metal(rgb 0.5) }
  }
#end
#macro House(X, Turn, Shade)
  union {
    difference {
      box { <-3.2, 0, 0>, <3.2, 5.8, 7> }
      box { <-3.05, 0.1, 0.12>, <3.05, 5.65, 6.88> }
      box { <-2.3, 0.7, -0.1>, <-0.7, 2.1, 0.2> }
      box { <0.5, 2.9, -0.1>, <1.9, 4.1, 0.2> }
      box { <-1.95, 3.2, -0.1>, <-1.25, 4.0, 0.2> }
      texture { White scale Shade }
    }
    // inside, the rooms are dark: bare walls, no curtains yet
    box { <-3.0, 0.1, 6.8>, <3.0, 5.6, 6.85> texture { pigment { rgb 0.05 } finish { F_Matte } } }
    box { <-3.0, 2.75, 0.12>, <3.0, 2.9, 6.88> texture { pigment { rgb 0.04 } finish { F_Matte } } }
    prism { linear_spline 0, 7.6, 4, <-3.6, 5.8>, <0, 7.0>, <3.6, 5.8>, <-3.6, 5.8> rotate x * -90 translate z * 7.3 texture { Roof } }
    object { Window(<-1.5, 1.4, 0>, 1.6, 1.4) }
    object { Window(<1.2, 3.5, 0>, 1.4, 1.2) }
    object { Window(<-1.6, 3.6, 0>, 0.7, 0.8) }
    // the door under a small canopy
    box { <0.3, 0.08, -0.03>, <1.2, 2.2, 0.01> texture { pigment { rgb <0.3, 0.25, 0.2> } finish { F_Satin } } }
    box { <0.1, 2.35, -0.9>, <1.4, 2.42, 0> T_Metal(rgb 0.6) }
    rotate y * Turn translate <X, 0.08, 0>
  }
#end
object { House(0, 0, 1) }
object { House(-8.2, 0, 0.92) }
object { House(8.4, 0, 0.95) }
// my carport on the left, empty, and the low wall and the new plants
union {
  box { <-3.6, 0.08, -3.6>, <-3.4, 2.5, -3.4> }
  box { <-6.2, 0.08, -3.6>, <-6.0, 2.5, -3.4> }
  box { <-6.3, 2.5, -3.8>, <-3.3, 2.6, 0> }
  T_Metal(rgb 0.55)
}
box { <0.8, 0.08, -3.7>, <3.4, 0.7, -3.5> T_Concrete(rgb <0.5, 0.5, 0.48>) }
#for (I, 0, 3)
  sphere { <1.1 + I * 0.7, 0.9, -3.1>, 0.3 texture { pigment { rgb <0.05, 0.08, 0.04> } normal { granite 1 scale 0.05 } finish { F_Matte } } }
#end
// moving boxes by the door, still taped
#for (I, 0, 2)
  box { <0, 0, 0>, <0.5, 0.35, 0.4> T_Paper(rgb <0.42, 0.33, 0.22>) rotate y * (rand(R) * 20 - 10) translate <1.4 + I * 0.45, 0.08 + (I = 2 ? 0.35 : 0), -1.0> }
#end

// ---------------------------------------------------------------- the woman at the window
#if (Woman)
  #include "woman.inc"
  object { FigureStandingWoman(1.6, 14, rgb <0.6, 0.6, 0.58>, rgb 0.02, rgb <0.7, 0.68, 0.66>)
    translate <Win.x + 0.15, Win.y - 1.3, 0.3> }
  // the faint grey of the room behind her: the bare wall of the empty room, so that her
  // black hair shows against it
  box { <Win.x - 1.2, Win.y - 1, 1.4>, <Win.x + 1.2, Win.y + 1, 1.45> texture { pigment { rgb <0.5, 0.5, 0.52> } finish { F_Matte } } }
  light_source { <Win.x - 0.4, Win.y + 0.4, 0.9> colour rgb <0.3, 0.31, 0.36> fade_distance 0.5 fade_power 2 shadowless }
  // and the street light's glow off the glass of the house across the road, faint on her face
  light_source { <Win.x + 0.3, Win.y - 1, -2.5> colour rgb <0.1, 0.1, 0.11> spotlight point_at <Win.x + 0.15, Win.y + 0.05, 0.3> radius 4 falloff 8 }
#end
