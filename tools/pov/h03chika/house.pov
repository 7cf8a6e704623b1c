// Our house, an ordinary two-storey house in a row of them, seen from the street just
// outside its gate at the end of dusk: the sky gone deep blue, the porch light on over
// the open front door, my mother standing in the doorway under it, a dark shape.
// Settings: none (one moment: the evening I went out, and the night I came back).
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }
#declare R = seed(2004);

PortraitCam(<0.6, 1.45, -4.2>, <-0.1, 2.3, 4>, 54)

// ---------------------------------------------------------------- light and sky
sky_sphere { pigment { gradient y colour_map {
  [0 rgb <0.09, 0.1, 0.16>] [0.08 rgb <0.05, 0.07, 0.14>] [0.3 rgb <0.02, 0.03, 0.08>] [1 rgb <0.01, 0.012, 0.03>] } } }
// the last of the sky, cold, from above
light_source { <-20, 40, -30> colour rgb <0.022, 0.026, 0.045> area_light x * 20, z * 20, 3, 3 adaptive 1 }
// the porch light: a bulb in a small glass shade over the door
#declare Porch = <-0.35, 2.38, 3.22>;
Lamp(Porch, rgb <1.5, 1.1, 0.65>, 0.08, 0.9)
// the hall light inside, through the open door
light_source { <-0.35, 2.3, 4.9> colour rgb <0.9, 0.7, 0.45> spotlight point_at <-0.35, 1.0, 6.4> radius 40 falloff 70 fade_distance 1.2 fade_power 2 }
// a street light behind me, far
light_source { <3, 5, -10> colour rgb <0.12, 0.13, 0.12> fade_distance 6 fade_power 2 }

// ---------------------------------------------------------------- the street and the block wall
box { <-20, -0.2, -12>, <20, 0, 2.2> T_Asphalt(rgb <0.16, 0.16, 0.17>) }
// the concrete-block wall along the front, with the gate in it
union {
  box { <-6, 0, 1.0>, <-1.1, 1.2, 1.15> }
  box { <0.5, 0, 1.0>, <6, 1.2, 1.15> }
  box { <-1.25, 0, 0.95>, <-1.05, 1.35, 1.2> }
  box { <0.45, 0, 0.95>, <0.65, 1.35, 1.2> }
  texture { pigment { gradient y colour_map { [0 rgb <0.36, 0.35, 0.33>] [0.96 rgb <0.38, 0.37, 0.35>] [1 rgb <0.2, 0.2, 0.19>] } scale 0.2 }
    normal { granite 0.2 scale 0.03 } finish { F_Matte } }
}
// the gate, a low lattice of aluminium, standing open
union {
  box { <0, 0, 0>, <0.02, 1.0, 0.75> }
  #for (K, 0.05, 0.72, 0.1) box { <0, 0.1, K>, <0.015, 0.95, K + 0.02> } #end
  box { <0, 0.95, 0>, <0.02, 1.0, 0.75> }
  T_Metal(rgb <0.5, 0.45, 0.35>)
  rotate y * -80 translate <-1.05, 0, 1.1>
}
// the front garden: a concrete path to the door, gravel, a potted plant
box { <-1.1, -0.1, 1.15>, <0.5, 0.02, 3.2> T_Concrete(rgb <0.42, 0.41, 0.38>) }
box { <-6, -0.1, 1.15>, <6, 0, 4> texture { pigment { granite scale 0.05 colour_map { [0 rgb 0.15] [1 rgb 0.3] } } normal { granite 0.8 scale 0.02 } finish { F_Matte } } }
cylinder { <1.2, 0, 2.8>, <1.2, 0.35, 2.8>, 0.18 texture { pigment { rgb <0.3, 0.16, 0.1> } finish { F_Matte } } }
sphere { <1.2, 0.6, 2.8>, 0.35 scale <1, 0.8, 1> texture { pigment { rgb <0.05, 0.09, 0.04> } normal { granite 1 scale 0.05 } finish { F_Matte } } }

// ---------------------------------------------------------------- the house
union {
  // ground floor and first floor walls: siding with its seams, the door opening
  difference {
    box { <-4, 0, 3.4>, <3.5, 5.4, 10> }
    box { <-0.85, 0.15, 3.3>, <0.15, 2.15, 3.8> }          // the front door
    box { <-1.5, 0.15, 3.75>, <0.8, 2.6, 6.5> }            // the hall behind it
    box { <1.0, 1.0, 3.3>, <2.6, 2.1, 3.6> }               // the living room window
    box { <-3.3, 3.5, 3.3>, <-1.8, 4.6, 3.6> }             // the windows upstairs
    box { <0.3, 3.5, 3.3>, <1.8, 4.6, 3.6> }
    texture { pigment { gradient y colour_map { [0 rgb <0.6, 0.57, 0.5>] [0.9 rgb <0.62, 0.59, 0.52>] [1 rgb <0.45, 0.43, 0.38>] } scale 0.25 }
      normal { gradient y 0.5 scale 0.25 } finish { ambient 0 diffuse 0.7 specular 0.05 } }
  }
  // the step up to the door, the canopy over it
  box { <-1.1, 0, 3.0>, <0.4, 0.15, 3.4> T_Concrete(rgb <0.5, 0.48, 0.45>) }
  box { <-1.3, 2.55, 2.7>, <0.6, 2.62, 3.4> T_PaintedSteel(rgb <0.3, 0.28, 0.26>, 0.05) }
  // the porch light's shade
  sphere { 0, 0.07 scale <1, 1.3, 1> translate Porch
    texture { pigment { rgb <1, 0.85, 0.55> } finish { ambient 0 emission 1.6 diffuse 0 } } no_shadow }
  // the door itself, opened inwards against the hall wall; the hall, the step up
  box { <-0.85, 0.15, 3.8>, <-0.8, 2.15, 4.7> T_Wood(rgb <0.3, 0.2, 0.12>) }
  box { <-0.85, 0.15, 3.8>, <0.15, 0.45, 5.6> T_Wood(rgb <0.35, 0.25, 0.15>) }
  box { <-1.5, 0.45, 4.3>, <0.8, 2.6, 6.5> inverse texture { pigment { rgb <0.55, 0.48, 0.38> } finish { F_Matte } } }
  box { <-0.8, 0.45, 4.2>, <0.12, 1.3, 4.3> texture { pigment { rgb <0.5, 0.42, 0.32> } finish { F_Matte } } }
  // the windows: dark, the curtains drawn in the living room with a little light behind
  box { <1.0, 1.0, 3.55>, <2.6, 2.1, 3.56> texture { pigment { rgb <0.25, 0.16, 0.08> } finish { ambient 0 emission 0.1 diffuse 0.1 } } }
  box { <-3.3, 3.5, 3.55>, <-1.8, 4.6, 3.56> texture { pigment { rgb 0.02 } finish { ambient 0 diffuse 0.1 specular 0.8 roughness 0.003 reflection 0.15 } } }
  box { <0.3, 3.5, 3.55>, <1.8, 4.6, 3.56> texture { pigment { rgb 0.02 } finish { ambient 0 diffuse 0.1 specular 0.8 roughness 0.003 reflection 0.15 } } }
  // the roof: a shallow slope of slate tiles, its eaves
  box { <-4.3, 0, 0>, <3.8, 0.12, 4.5> rotate x * -20 translate <0, 5.35, 3.0>
    texture { pigment { gradient z colour_map { [0 rgb 0.08] [0.85 rgb 0.12] [1 rgb 0.05] } scale 0.22 } finish { ambient 0 diffuse 0.6 specular 0.2 } } }
}
// the houses either side, dark
box { <-12, 0, 4>, <-5, 5.8, 11> texture { pigment { rgb <0.12, 0.12, 0.13> } finish { F_Matte } } }
box { <5, 0, 4.5>, <12, 6.2, 11> texture { pigment { rgb <0.1, 0.1, 0.11> } finish { F_Matte } } }
// the electricity pole and its wires against the sky
cylinder { <2.6, 0, 0.6>, <2.6, 9, 0.6>, 0.16 T_Concrete(rgb <0.35, 0.35, 0.33>) }
#for (K, 0, 3)
  cylinder { <-20, 7.8 + K * 0.25, 0.6 + K * 0.3>, <20, 8.0 + K * 0.2, 0.6 - K * 0.1>, 0.01 texture { pigment { rgb 0 } finish { ambient 0 diffuse 0 } } }
#end

// ---------------------------------------------------------------- my mother
// in the doorway under the light, the hall bright behind her: a shape, her face unread
union {
  blob {
    threshold 0.5
    cylinder { <0, 0.2, 0>, <0, 1.0, 0>, 0.2, 1 }
    cylinder { <0, 1.0, 0>, <0, 1.35, 0>, 0.2, 1 }
    cylinder { <-0.17, 1.35, 0>, <0.17, 1.35, 0>, 0.08, 1 }
    cylinder { <-0.19, 1.33, 0>, <-0.2, 0.85, 0.02>, 0.05, 1 }
    cylinder { <0.19, 1.33, 0>, <0.14, 1.0, -0.1>, 0.05, 1 }
    cylinder { <0.14, 1.0, -0.1>, <0.02, 1.05, -0.14>, 0.045, 1 }
    cylinder { <0, 1.35, 0>, <0, 1.45, 0>, 0.06, 1 }
    texture { pigment { rgb <0.08, 0.07, 0.07> } finish { ambient 0 diffuse 0.5 } }
  }
  sphere { <0, 1.55, 0>, 0.1 scale <0.85, 1.05, 0.95> texture { pigment { rgb <0.09, 0.075, 0.07> } finish { ambient 0 diffuse 0.5 } } }
  sphere { <0, 1.6, 0.05>, 0.11 scale <0.95, 0.9, 1> texture { pigment { rgb 0.03 } finish { ambient 0 diffuse 0.4 } } }
  scale 0.92 translate <-0.38, 0.45, 4.35>
}
