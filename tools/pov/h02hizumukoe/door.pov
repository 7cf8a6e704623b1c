// The office's way out at night, seen from inside between the last desks: a grey steel
// door with a pane of frosted wired glass in its upper half and a round knob. The
// corridor beyond is lit only by its green emergency lights, which glow through the
// glass and under the door; my desk light far behind me reaches the door faintly.
// Settings (numbers, given with Declare=):
//   Shadow  1 someone stands pressed to the other side of the glass: head and
//           shoulders, black, softened by the frosting the farther they are from it
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "shapes.inc"

#ifndef (Shadow) #declare Shadow = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare DoorW = 0.88;
#declare DoorH = 2.0;
#declare WallZ = 0;                       // the inner face of the wall; the corridor is at +z
// the pane: centred across the door, in its upper half
#declare PaneW = 0.5; #declare PaneH = 0.72;
#declare PaneY = 1.12;                    // its lower edge
#declare PaneC = <0, PaneY + PaneH / 2, 0>;
#declare PaneCX = PaneC.x; #declare PaneCY = PaneC.y;
#declare C_Door = rgb <0.34, 0.35, 0.34>;
#declare C_Glow = rgb <0.3, 0.5, 0.4>;    // the emergency lights, as the frosting spreads them

PortraitCam(<0.35, 1.45, -2.9>, <0.02, 1.22, 0>, 40)

// ---------------------------------------------------------------- light
// the corridor's light coming through the pane into the room, onto the floor before the door
light_source {
  PaneC + z * 0.3 colour C_Glow * 0.5
  area_light x * PaneW, y * PaneH, 5, 7 adaptive 1
  fade_distance 1.2 fade_power 2
}
// and under the door
light_source {
  <0, 0.01, 0.2> colour C_Glow * 0.25
  area_light x * DoorW, z * 0.05, 5, 2 adaptive 1
  fade_distance 0.5 fade_power 2
}
// my desk light, far behind me: cold, faint
light_source {
  <-1.2, 2.5, -6.5> colour rgb <0.1, 0.105, 0.1>
  area_light x * 0.55, z * 1.1, 3, 4 adaptive 1
  fade_distance 3 fade_power 2
}
Fill(<0, 1.5, -3>, rgb <0.0015, 0.0018, 0.0018>)

// ---------------------------------------------------------------- the someone behind the glass
// How dark the frosting is where someone presses on it: a head, its neck and the
// shoulders merged into one shape, sharp where it touches the glass and spreading into
// the frosting at its rims, which stand off it. (Coordinates from the pane's centre.)
#declare F_Head = function(x, y) { sqrt(pow((x + 0.02) / 0.1, 2) + pow((y - 0.085) / 0.125, 2)) }
#declare F_Neck = function(x, y) { sqrt(pow((x + 0.01) / 0.088, 2) + pow((y + 0.08) / 0.11, 2)) }
// the shoulders slope down and out past the edges of the pane
#declare F_Body = function(x, y) { select(y + 0.36, abs(x) / 0.33, sqrt(pow(x / 0.33, 2) + pow((y + 0.36) / (0.2 - 0.1 * min(1, abs(x) / 0.33)), 2))) }
// a smooth minimum: where two parts meet they flow into each other
#declare F_SMin = function(a, b, k) { min(a, b) - pow(max(k - abs(a - b), 0) / k, 2) * k / 4 }
#declare F_Shape = function(x, y) { F_SMin(F_SMin(F_Head(x, y), F_Neck(x, y), 0.7), F_Body(x, y), 0.8) }
#declare F_Dark = function(x, y) { max(0, min(1, (1.2 - F_Shape(x, y)) / 0.4)) }

// ---------------------------------------------------------------- the pane
// Frosted glass: the corridor's light spread over it, brighter towards the top where
// the emergency lamp hangs; wires laid in it in a square mesh.
#declare P_Frost = pigment {
  gradient y colour_map { [0 C_Glow * 0.55] [0.6 C_Glow * 0.9] [1 C_Glow * 1.05] }
  scale PaneH translate y * PaneY
}
#declare P_Pane = pigment {
  #if (Shadow)
    function { F_Dark(x - PaneCX, y - PaneCY) }
    pigment_map { [0 P_Frost] [0.6 C_Glow * 0.12] [1 rgb 0.004] }
  #else
    P_Frost
  #end
}
box { <-PaneW / 2, PaneY, -0.003>, <PaneW / 2, PaneY + PaneH, 0.003>
  texture {
    pigment { P_Pane }
    normal { bumps 0.15 scale 0.0015 }
    finish { ambient 0 diffuse 0 emission 1 specular 0.15 roughness 0.02 }
  }
  // the wire mesh, 22 mm squares, inside the glass
  texture {
    pigment { gradient x colour_map { [0 rgbt <0.05, 0.05, 0.05, 0>] [0.09 rgbt <0.06, 0.07, 0.065, 0.35>] [0.09 rgbt 1] [1 rgbt 1] } scale 0.022 }
    finish { ambient 0 diffuse 0.3 }
  }
  texture {
    pigment { gradient y colour_map { [0 rgbt <0.05, 0.05, 0.05, 0>] [0.09 rgbt <0.06, 0.07, 0.065, 0.35>] [0.09 rgbt 1] [1 rgbt 1] } scale 0.022 }
    finish { ambient 0 diffuse 0.3 }
  }
  no_shadow
  translate z * (WallZ + 0.02)
}
#if (Shadow)
  // what stands there blocks the light that comes in through the pane
  union {
    sphere { <-0.02, PaneC.y + 0.12, 0.18>, 0.12 scale <1, 1.1, 1> }
    box { <-0.26, PaneY - 0.6, 0.16>, <0.26, PaneC.y - 0.05, 0.3> }
    no_image no_reflection
  }
#end

// ---------------------------------------------------------------- the door
union {
  difference {
    box { <-DoorW / 2, 0.008, WallZ + 0.005>, <DoorW / 2, DoorH, WallZ + 0.045> }
    box { <-PaneW / 2, PaneY, WallZ>, <PaneW / 2, PaneY + PaneH, WallZ + 0.05> }
  }
  // the pane's beading, inside
  difference {
    box { <-PaneW / 2 - 0.025, PaneY - 0.025, WallZ>, <PaneW / 2 + 0.025, PaneY + PaneH + 0.025, WallZ + 0.006> }
    box { <-PaneW / 2, PaneY, WallZ - 0.01>, <PaneW / 2, PaneY + PaneH, WallZ + 0.01> }
  }
  T_PaintedSteel(C_Door, 0.03)
}
// scuffs low on the door where it is pushed with a foot, a kick plate of steel
box { <-DoorW / 2 + 0.03, 0.02, WallZ>, <DoorW / 2 - 0.03, 0.22, WallZ + 0.006> T_Metal(rgb 0.35) }
// the frame
difference {
  box { <-DoorW / 2 - 0.06, 0, WallZ - 0.01>, <DoorW / 2 + 0.06, DoorH + 0.06, WallZ + 0.14> }
  box { <-DoorW / 2, -0.1, WallZ - 0.1>, <DoorW / 2, DoorH, WallZ + 0.2> }
  T_PaintedSteel(C_Door * 0.9, 0.04)
}
// the knob: a round steel knob on its rose, a thumb-turn above it; on the right
#declare KnobAt = <DoorW / 2 - 0.075, 0.95, WallZ>;
union {
  cylinder { KnobAt, KnobAt - z * 0.012, 0.03 }
  cylinder { KnobAt - z * 0.012, KnobAt - z * 0.045, 0.011 }
  sphere { KnobAt - z * 0.072, 0.03 scale <1, 1, 0.75> translate -z * KnobAt.z * 0 }
  cylinder { KnobAt + y * 0.2, KnobAt + y * 0.2 - z * 0.01, 0.022 }
  box { KnobAt + <-0.005, 0.185, -0.022>, KnobAt + <0.005, 0.215, -0.008> }
  T_Metal(rgb <0.62, 0.6, 0.56>)
}
// the hinges on the left and the closer's arm over the door
#for (K, 0, 2)
  box { <-DoorW / 2 - 0.012, 0.2 + K * 0.75, WallZ - 0.012>, <-DoorW / 2 + 0.012, 0.32 + K * 0.75, WallZ + 0.002> T_Metal(rgb 0.3) }
#end
union {
  Round_Box_Union(<-DoorW / 2 + 0.06, DoorH - 0.12, WallZ - 0.07>, <-DoorW / 2 + 0.34, DoorH - 0.05, WallZ - 0.005>, 0.01)
  box { <-DoorW / 2 + 0.3, DoorH + 0.01, WallZ - 0.05>, <DoorW / 2 - 0.2, DoorH + 0.03, WallZ - 0.03> }
  T_Metal(rgb 0.28)
}

// ---------------------------------------------------------------- the room by the door
// the wall, a light switch plate beside the door, the ceiling and the carpet
difference {
  box { <-4, -0.1, WallZ>, <4, 2.6, WallZ + 0.15> }
  box { <-DoorW / 2 - 0.06, 0, WallZ - 0.1>, <DoorW / 2 + 0.06, DoorH + 0.06, WallZ + 0.3> }
  T_Plaster(rgb <0.5, 0.5, 0.48>)
}
union {
  Round_Box_Union(<DoorW / 2 + 0.16, 1.15, WallZ - 0.012>, <DoorW / 2 + 0.26, 1.3, WallZ>, 0.004)
  #for (K, 0, 2)
    box { <DoorW / 2 + 0.175 + K * 0.025, 1.19, WallZ - 0.016>, <DoorW / 2 + 0.19 + K * 0.025, 1.26, WallZ - 0.01> }
  #end
  texture { pigment { rgb 0.6 } finish { F_Satin } }
}
box { <-4, -0.1, -8>, <4, 0, WallZ + 0.3>
  texture {
    pigment { checker rgb <0.16, 0.17, 0.19>, rgb <0.15, 0.155, 0.175> scale 0.5 }
    normal { average normal_map { [1 bumps 0.4 scale 0.004] [1 checker 0.05 scale 0.5] } }
    finish { ambient 0 diffuse 0.7 specular 0 }
  }
}
box { <-4, 2.55, -8>, <4, 2.7, WallZ + 0.2> T_Plaster(rgb 0.45) }
// the corridor beyond, just so the gap under the door has a floor lit green
box { <-2, -0.1, WallZ + 0.15>, <2, 0, 3> texture { pigment { C_Glow * 0.3 } finish { ambient 0 diffuse 0 emission 0.5 } } }

// the last desks, their corners dark at the edges of the picture
#macro DeskCorner(At, Turn)
  union {
    box { <-0.35, 0.672, -0.6>, <0.35, 0.7, 0.6> texture { pigment { rgb <0.36, 0.37, 0.35> } finish { F_Satin } } }
    box { <-0.34, 0, -0.59>, <0.33, 0.67, -0.57> T_PaintedSteel(rgb 0.36, 0.02) }
    box { <-0.34, 0, 0.18>, <0.33, 0.67, 0.59> T_PaintedSteel(rgb 0.36, 0.02) }
    rotate y * Turn translate At
  }
#end
DeskCorner(<-1.25, 0, -1.6>, 0)
DeskCorner(<1.45, 0, -1.8>, 0)
// a tray of papers on the left one, the edge of a chair under the right
box { <-0.12, 0, -0.16>, <0.12, 0.05, 0.16> rotate y * 8 translate <-1.1, 0.7, -1.2> T_Paper(rgb <0.6, 0.6, 0.57>) }
