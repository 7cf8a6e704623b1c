// My rented room that night, every light in it on: the round ceiling light, the bed
// with its duvet under the window, a plain desk with a drawer against the wall, the
// curtains drawn. Nothing else; the phone is in my hand or in the drawer.
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "shapes.inc"

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare RW = 2.9;      // the room: x from -RW/2 to RW/2
#declare RD = 3.7;      // z from 0 (the door side) to RD (the window wall)
#declare RH = 2.4;
#declare X0 = -RW / 2; #declare X1 = RW / 2;

PortraitCam(<0.35, 1.5, 0.05>, <-0.1, 0.3, RD>, 52)

// ---------------------------------------------------------------- light
// the round fluorescent light in the middle of the ceiling: bright, a little cold
light_source {
  <0, RH - 0.12, RD / 2> colour rgb <1.7, 1.72, 1.75>
  area_light x * 0.5, z * 0.5, 4, 4 adaptive 1 circular orient
  fade_distance 1.7 fade_power 2
}
// the desk lamp, on as well
light_source {
  <X0 + 0.35, 1.15, RD - 1.1> colour rgb <0.9, 0.8, 0.62>
  spotlight point_at <X0 + 0.35, 0.7, RD - 1.05> radius 40 falloff 70 tightness 3
  area_light x * 0.08, z * 0.08, 2, 2 adaptive 1
  fade_distance 0.5 fade_power 2
}
// the light off the walls: white wallpaper everywhere throws it back
Fill(<0.2, 1.8, 0.6>, rgb <0.08, 0.08, 0.085>)
Fill(<0, 0.3, RD / 2>, rgb <0.06, 0.06, 0.063>)

// ---------------------------------------------------------------- the room
#macro T_Board(C)
  texture { pigment { wood turbulence 0.05 scale <0.2, 0.2, 3> rotate y * 90 colour_map { [0 C] [0.5 C * 0.93] [1 C] } }
    normal { bumps 0.03 scale 0.01 } finish { F_Satin } }
#end
#macro T_Paper_Wall() T_Plaster(rgb <0.74, 0.73, 0.7>) #end
difference {
  box { <X0 - 0.1, -0.1, -0.1>, <X1 + 0.1, RH + 0.1, RD + 0.1> }
  box { <X0, -0.2, -0.2>, <X1, RH + 0.2, RD> }
  T_Paper_Wall()
}
// the ceiling: smooth white boards
box { <X0 - 0.1, RH, -0.2>, <X1 + 0.1, RH + 0.1, RD + 0.1>
  texture { pigment { rgb <0.78, 0.78, 0.76> } normal { bumps 0.02 scale 0.01 } finish { F_Matte } } }
// the floor: wood-look boards of vinyl, a little shine
box { <X0, -0.1, -0.2>, <X1, 0, RD>
  texture {
    pigment { gradient x scale 0.15 colour_map { [0 rgb <0.42, 0.3, 0.2>] [0.96 rgb <0.46, 0.33, 0.22>] [0.96 rgb <0.2, 0.14, 0.09>] [1 rgb <0.2, 0.14, 0.09>] } }
    normal { wood 0.1 turbulence 0.1 scale <0.05, 0.05, 1> }
    finish { ambient 0 diffuse 0.65 specular 0.3 roughness 0.01 reflection { 0.01, 0.06 } }
  }
}
// skirting round the walls
box { <X0, 0, RD - 0.01>, <X1, 0.06, RD> texture { pigment { rgb 0.7 } finish { F_Satin } } }
box { <X0, 0, 0>, <X0 + 0.01, 0.06, RD> texture { pigment { rgb 0.7 } finish { F_Satin } } }
box { <X1 - 0.01, 0, 0>, <X1, 0.06, RD> texture { pigment { rgb 0.7 } finish { F_Satin } } }
// the ceiling light: a round white shade on the ceiling, glowing
intersection {
  sphere { 0, 0.3 scale <1, 0.22, 1> }
  plane { -y, 0 }
  texture { pigment { rgb <1, 1, 1> } finish { ambient 0 diffuse 0 emission 2.4 } }
  no_shadow
  translate <0, RH, RD / 2>
}

// the window wall: the curtains drawn right across, long folds to the floor
#macro Curtain(XA, XB, Ph)
  isosurface {
    function { z - (RD - 0.12) - 0.045 * sin((x + Ph) * 26) - 0.01 * sin(y * 4 + x * 9) }
    contained_by { box { <XA, 0.05, RD - 0.2>, <XB, 2.2, RD - 0.05> } }
    max_gradient 3
    // the folds' hollows darker, as the light from the room cannot reach into them
    texture {
      pigment { function { 0.5 + 0.5 * sin((x + Ph) * 26) } colour_map { [0 rgb <0.36, 0.34, 0.29>] [0.6 rgb <0.55, 0.52, 0.45>] [1 rgb <0.6, 0.57, 0.5>] } }
      normal { bumps 0.1 scale 0.003 }
      finish { ambient 0 diffuse 0.8 specular 0 }
    }
  }
#end
Curtain(-1.05, 0.08, 0)
Curtain(0.08, 1.2, 0.4)
cylinder { <-1.25, 2.22, RD - 0.12>, <1.3, 2.22, RD - 0.12>, 0.012 T_Metal(rgb 0.7) }

// the bed along the right wall: a plain frame, the mattress, the duvet and the pillow
union {
  box { <X1 - 1.0, 0, 1.75>, <X1, 0.3, RD - 0.05> T_Board(rgb <0.35, 0.25, 0.16>) }
  box { <X1 - 0.98, 0.3, 1.77>, <X1 - 0.02, 0.48, RD - 0.07> T_Cloth(rgb <0.8, 0.8, 0.78>) }
  box { <X1 - 1.0, 0.3, RD - 0.07>, <X1, 0.8, RD - 0.03> T_Board(rgb <0.35, 0.25, 0.16>) }
  object { Round_Box_Union(<X1 - 0.85, 0.47, RD - 0.55>, <X1 - 0.15, 0.62, RD - 0.12>, 0.06) T_Cloth(rgb <0.86, 0.86, 0.84>) }
}
// the duvet: thick and soft, thrown back a little at the pillow, hanging over the side
object {
  Round_Box_Union(<X1 - 1.08, 0.3, 1.72>, <X1 - 0.02, 0.6, RD - 0.62>, 0.1)
  normal { average normal_map { [1 wrinkles 0.6 scale 0.15] [1 bumps 0.1 scale 0.002] } }
  T_Cloth(rgb <0.33, 0.4, 0.52>)
}
// the desk against the left wall, its drawer, a chair pushed in, the lamp
union {
  box { <X0, 0.7, RD - 1.7>, <X0 + 0.6, 0.73, RD - 0.5> }
  box { <X0 + 0.02, 0, RD - 1.68>, <X0 + 0.58, 0.7, RD - 1.65> }
  box { <X0 + 0.02, 0, RD - 0.55>, <X0 + 0.58, 0.7, RD - 0.52> }
  box { <X0 + 0.02, 0.55, RD - 1.65>, <X0 + 0.58, 0.69, RD - 0.55> }
  T_Board(rgb <0.55, 0.42, 0.28>)
}
// the drawer's front and its little pull
box { <X0 + 0.58, 0.56, RD - 1.5>, <X0 + 0.595, 0.68, RD - 0.7> T_Board(rgb <0.57, 0.44, 0.3>) }
box { <X0 + 0.595, 0.605, RD - 1.16>, <X0 + 0.61, 0.625, RD - 1.04> T_Metal(rgb 0.6) }
union {
  box { <X0 + 0.7, 0.42, RD - 1.3>, <X0 + 1.1, 0.46, RD - 0.9> }
  box { <X0 + 1.06, 0.46, RD - 1.3>, <X0 + 1.1, 0.9, RD - 0.9> }
  #for (K, 0, 3)
    cylinder { <X0 + 0.73 + mod(K, 2) * 0.34, 0, RD - 1.27 + div(K, 2) * 0.34>, <X0 + 0.73 + mod(K, 2) * 0.34, 0.42, RD - 1.27 + div(K, 2) * 0.34>, 0.015 }
  #end
  T_Board(rgb <0.5, 0.38, 0.25>)
  rotate y * 0
}
union {
  cylinder { <X0 + 0.35, 0.73, RD - 0.75>, <X0 + 0.35, 0.745, RD - 0.75>, 0.07 }
  cylinder { <X0 + 0.35, 0.745, RD - 0.75>, <X0 + 0.35, 1.1, RD - 0.85>, 0.008 }
  cone { <X0 + 0.35, 1.2, RD - 1.0>, 0.03, <X0 + 0.35, 1.12, RD - 1.1>, 0.08 open }
  texture { pigment { rgb 0.85 } finish { F_Satin } }
}
// a few books and a mug on the desk
#for (K, 0, 4)
  box { <X0 + 0.02, 0.73, RD - 0.6 - K * 0.035>, <X0 + 0.24, 0.73 + 0.2 + mod(K * 5, 3) * 0.02, RD - 0.57 - K * 0.035>
    texture { pigment { rgb <0.2 + mod(K * 3, 4) * 0.1, 0.25, 0.3 + mod(K, 2) * 0.2> } finish { F_Satin } } }
#end
difference {
  cylinder { <X0 + 0.45, 0.73, RD - 1.45>, <X0 + 0.45, 0.83, RD - 1.45>, 0.04 }
  cylinder { <X0 + 0.45, 0.74, RD - 1.45>, <X0 + 0.45, 0.84, RD - 1.45>, 0.035 }
  texture { pigment { rgb 0.9 } finish { ambient 0 diffuse 0.6 specular 0.4 roughness 0.01 } }
}
// a small rug and a bin
box { <-0.6, 0, 1.0>, <0.5, 0.008, 2.3> T_Cloth(rgb <0.55, 0.52, 0.45>) }
cylinder { <X0 + 0.2, 0, RD - 1.95>, <X0 + 0.2, 0.3, RD - 1.95>, 0.12 open texture { pigment { rgb 0.3 } finish { F_Satin } } }
