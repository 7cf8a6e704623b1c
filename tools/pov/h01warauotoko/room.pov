// The six-mat room of the old flat in the morning: thin curtains drawn, the sun coming
// through them and through the gap between them in a shaft with dust turning in it;
// the futon thrown back as I left it, the low table, the phone on the mat by the pillow.
// Settings: none (the morning is the only light this room is shown in).
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "transforms.inc"

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare R = seed(2024);
#declare X0 = -1.36; #declare X1 = 1.36;   // the room: six mats, 2.7 by 3.6 metres
#declare Z0 = -1.82; #declare Z1 = 1.82;
#declare Ceil = 2.36;
#declare WinX0 = -0.78; #declare WinX1 = 0.86; #declare WinY0 = 0.78; #declare WinY1 = 1.98;

// standing in the corner by the door, looking down at the bedding and the window
PortraitCam(<-1.12, 1.6, -1.6>, <0.12, 0.42, 0.55>, 60)

// ---------------------------------------------------------------- light
// the sun, low in the east beyond the window; it comes in through the curtains (they
// pass some of it, tinted) and whole through the gap between them
#declare SunDir = vnormalize(<0.28, 1.25, 1.8>);
#declare Gap = <0.05, 1.38, Z1 - 0.1>;
light_source { Gap + SunDir * 20 colour rgb <2.6, 2.25, 1.7> parallel point_at Gap }
// the curtains lit from behind glow over the room: a broad soft light just inside them
light_source { <0.05, 1.4, Z1 - 0.35> colour rgb <0.55, 0.48, 0.38>
  area_light x * 1.3, y * 1.0, 3, 3 adaptive 1 orient fade_distance 1.8 fade_power 2 }
Fill(<-0.8, 2.0, -1.4>, rgb <0.03, 0.03, 0.035>)

// dust in the air, where the shaft of sun crosses the room
intersection {
  box { <-0.3, -0.75, 0.02>, <0.3, 0.75, 3.2> Reorient_Trans(z, -SunDir) translate Gap }
  box { <X0 + 0.01, 0.01, Z0 + 0.01>, <X1 - 0.01, Ceil - 0.01, Z1 - 0.15> }
  pigment { rgbt 1 } hollow
  interior { media { scattering { 1, rgb <0.16, 0.15, 0.13> extinction 0 }
    method 3 intervals 1 samples 10 jitter 0 aa_level 2 aa_threshold 0.08 } }
}
// and motes: specks that catch the light where the shaft finds them
union {
  #for (I, 0, 500)
    #local P = Gap - SunDir * (0.15 + 1.6 * rand(R)) + <rand(R) - 0.5, rand(R) - 0.5, rand(R) - 0.5> * <0.35, 0.9, 0.35>;
    sphere { P, 0.0012 + 0.0014 * rand(R) }
  #end
  texture { pigment { rgb <0.9, 0.85, 0.75> } finish { ambient 0 diffuse 0.9, 0.6 } }
  no_shadow
}

// ---------------------------------------------------------------- the room
// walls of old plaster between wooden posts, a rail round the room, a board ceiling
difference {
  box { <X0 - 0.1, -0.1, Z0 - 0.1>, <X1 + 0.1, Ceil + 0.1, Z1 + 0.1> }
  box { <X0, 0, Z0>, <X1, Ceil, Z1> }
  box { <WinX0, WinY0, Z1 - 0.01>, <WinX1, WinY1, Z1 + 0.2> }
  T_Plaster(rgb <0.6, 0.55, 0.46>)
}
box { <X0, Ceil - 0.005, Z0>, <X1, Ceil, Z1>
  texture { pigment { wood turbulence 0.1 scale <0.02, 0.02, 1> rotate y * 90
    colour_map { [0 rgb <0.25, 0.16, 0.09>] [0.5 rgb <0.32, 0.21, 0.12>] [1 rgb <0.22, 0.14, 0.08>] } }
    normal { gradient x 0.2 scale 0.45 } finish { F_Satin } } }
#declare Wood = rgb <0.34, 0.22, 0.13>;
#for (Px, -1, 1, 2)
  #for (Pz, -1, 1, 2)
    box { <-0.055, 0, -0.055>, <0.055, Ceil, 0.055> translate <Px * (X1 - 0.05), 0, Pz * (Z1 - 0.05)> T_Wood(Wood) }
  #end
#end
box { <X0, 1.8, Z1 - 0.04>, <X1, 1.86, Z1> T_Wood(Wood) }
box { <X0, 1.8, Z0>, <X0 + 0.04, 1.86, Z1> T_Wood(Wood) }
box { <X1 - 0.04, 1.8, Z0>, <X1, 1.86, Z1> T_Wood(Wood) }
// skirting
box { <X0, 0, Z1 - 0.015>, <X1, 0.06, Z1> T_Wood(Wood * 0.7) }
box { <X1 - 0.015, 0, Z0>, <X1, 0.06, Z1> T_Wood(Wood * 0.7) }
// a stain spreading down from the ceiling in the corner
box { <X1 - 0.002, 1.2, 0.6>, <X1 - 0.001, Ceil, 1.6>
  texture { pigment { bozo turbulence 0.9 scale <0.2, 0.5, 0.2> translate y * 1.2
    colour_map { [0 rgbt 1] [0.6 rgbt 1] [0.75 rgbt <0.42, 0.36, 0.26, 0.75>] [1 rgbt <0.36, 0.3, 0.2, 0.6>] } } finish { F_Matte } } }

// tatami: six mats, the rush woven in fine ribs, each a little differently faded, the
// cloth borders dark along their long sides
#macro Mat(Xa, Za, Long)  // Long: 0 its length along z, 1 along x
  #local W = (Long ? 1.8 : 0.9); #local D = (Long ? 0.9 : 1.8);
  #local Fade = 0.85 + 0.25 * rand(R);
  union {
    box { <0.002, -0.06, 0.002>, <W - 0.002, 0, D - 0.002>
      texture {
        pigment { gradient (Long ? z : x) scale 0.0055 turbulence 0.02
          colour_map { [0 rgb <0.52, 0.44, 0.22> * Fade] [0.5 rgb <0.64, 0.56, 0.3> * Fade] [1 rgb <0.48, 0.4, 0.2> * Fade] } }
        normal { gradient (Long ? z : x) 0.5 scale 0.0055 }
        finish { ambient 0 diffuse 0.75 specular 0.08 roughness 0.06 }
      }
      texture {  // wear: paler where feet go, a few dark spots
        pigment { bozo turbulence 0.6 scale 0.25
          colour_map { [0 rgbt <0.75, 0.7, 0.5, 0.7>] [0.4 rgbt 1] [0.93 rgbt 1] [0.96 rgbt <0.15, 0.12, 0.08, 0.4>] [1 rgbt 1] } }
        finish { ambient 0 diffuse 0.75 }
      }
    }
    #for (K, 0, 1)
      #if (Long)
        box { <0, -0.058, K * (D - 0.028)>, <W, 0.002, K * (D - 0.028) + 0.028> T_Cloth(rgb <0.06, 0.08, 0.06>) }
      #else
        box { <K * (W - 0.028), -0.058, 0>, <K * (W - 0.028) + 0.028, 0.002, D> T_Cloth(rgb <0.06, 0.08, 0.06>) }
      #end
    #end
    translate <Xa, 0, Za>
  }
#end
Mat(X0, Z0, 1)
Mat(X0, Z0 + 0.9, 1)
Mat(X0 + 1.8, Z0, 0)
Mat(X0, Z0 + 1.8, 0)
Mat(X0 + 0.9, Z0 + 1.8, 1)
Mat(X0 + 0.9, Z0 + 2.7, 1)

// ---------------------------------------------------------------- the window
// an aluminium sash, the glass, the morning beyond it
#declare Alu = rgb <0.55, 0.56, 0.56>;
union {
  box { <WinX0, WinY0, Z1 - 0.01>, <WinX1, WinY0 + 0.04, Z1 + 0.1> }
  box { <WinX0, WinY1 - 0.04, Z1 - 0.01>, <WinX1, WinY1, Z1 + 0.1> }
  box { <WinX0, WinY0, Z1 - 0.01>, <WinX0 + 0.035, WinY1, Z1 + 0.1> }
  box { <WinX1 - 0.035, WinY0, Z1 - 0.01>, <WinX1, WinY1, Z1 + 0.1> }
  box { <(WinX0 + WinX1) / 2 - 0.02, WinY0, Z1 + 0.02>, <(WinX0 + WinX1) / 2 + 0.02, WinY1, Z1 + 0.08> }
  T_Metal(Alu)
}
box { <WinX0, WinY0, Z1 + 0.05>, <WinX1, WinY1, Z1 + 0.052>
  texture { pigment { rgbf <0.95, 0.97, 1, 0.92> } finish { ambient 0 diffuse 0 specular 0.3 roughness 0.01 } } }
box { <-4, -3, Z1 + 3>, <4, 6, Z1 + 3.1> texture { pigment { rgb <1, 0.96, 0.88> } finish { ambient 0 emission 1.5 diffuse 0 } } no_shadow }
// the curtains: thin cloth in folds that lets the sun through, tinted; a hand's width
// open in the middle
#macro Curtain(Xa, Xb, Ph)
  isosurface {
    function { abs(z - (Z1 - 0.1) - 0.035 * sin((x + Ph) * 24) - 0.008 * sin(y * 5 + x * 3)) - 0.002 }
    contained_by { box { <Xa, 0.7, Z1 - 0.16>, <Xb, 2.12, Z1 - 0.04> } }
    max_gradient 2
    texture { pigment { gradient y scale 0.3 turbulence 0.3
        colour_map { [0 rgbf <0.95, 0.86, 0.68, 0.55>] [1 rgbf <0.88, 0.78, 0.6, 0.5>] } }
      normal { bumps 0.15 scale 0.002 }
      finish { ambient 0 diffuse 0.55, 0.45 emission 0.35 } }
    no_shadow
  }
  // what the cloth keeps of the sun, without tracing its folds for every shadow
  box { <Xa, 0.7, Z1 - 0.1>, <Xb, 2.12, Z1 - 0.098> pigment { rgbf <0.95, 0.84, 0.64, 0.7> } no_image no_reflection }
#end
Curtain(WinX0 - 0.1, -0.02, 0)
Curtain(0.12, WinX1 + 0.1, 0.3)
cylinder { <WinX0 - 0.2, 2.13, Z1 - 0.1>, <WinX1 + 0.2, 2.13, Z1 - 0.1>, 0.01 T_Metal(Alu) }

// ---------------------------------------------------------------- the futon
// the mattress and its sheet, rucked where I lay; the quilt thrown back over its foot;
// the pillow still dented
union {
  object {
    isosurface {
      function { y - 0.085 - 0.005 * sin(x * 5 + z * 2) * sin(z * 3.5 + 1) - 0.004 * sin(x * 11 - z * 6)
        + 0.018 * exp(-pow((z - 0.9) * 2.2, 2) - pow(x * 3, 2)) }
      contained_by { box { <-0.5, 0, 0>, <0.5, 0.12, 2> } }
      max_gradient 2
    }
    T_Cloth(rgb <0.78, 0.76, 0.72>)
  }
  // the quilt: thick, thrown back over the foot in a heap of folds, faded indigo with a
  // pale pattern of crosses
  isosurface {
    function { y - 0.1 - 0.16 * exp(-pow((z - 0.5) * 3.2, 2)) * (0.8 + 0.2 * sin(x * 4 + 1))
      - 0.035 * sin(x * 8 + z * 4) * sin(z * 9 + x * 2) - 0.07 * exp(-pow((z - 0.72) * 5, 2)) * (0.5 + 0.5 * sin(x * 6))
      + 0.08 * exp(-pow((z + 0.02) * 10, 2)) }
    contained_by { box { <-0.57, 0.04, -0.08>, <0.6, 0.36, 0.95> } }
    max_gradient 4
    texture { pigment { cells scale 0.06 turbulence 0.1
        colour_map { [0 rgb <0.12, 0.16, 0.28>] [0.85 rgb <0.16, 0.2, 0.32>] [0.86 rgb <0.6, 0.58, 0.52>] [1 rgb <0.6, 0.58, 0.52>] } }
      normal { average normal_map { [1 wrinkles 0.5 scale 0.08] [1 bumps 0.2 scale 0.002] } }
      finish { ambient 0 diffuse 0.8 } }
  }
  // the pillow: a soft oblong, dented where the head was
  isosurface {
    function { pow(pow(abs(x / 0.24), 4) + pow(abs((y - 0.125) / 0.055), 2.5) + pow(abs((z - 1.76) / 0.15), 4), 0.25) - 1
      + 0.22 * exp(-pow(x / 0.09, 2) - pow((z - 1.75) / 0.07, 2)) * (y > 0.12) }
    contained_by { box { <-0.26, 0.06, 1.59>, <0.26, 0.2, 1.93> } }
    max_gradient 12
    T_Cloth(rgb <0.8, 0.78, 0.72>)
  }
  rotate y * 180 rotate y * 6 translate <-0.2, 0, 0.95>
}

// the phone, shut, on the mat by the pillow where I dropped it
union {
  superellipsoid { <0.25, 0.25> scale <0.026, 0.009, 0.05> translate y * 0.009 T_Metal(rgb <0.22, 0.23, 0.25>) }
  box { <-0.012, 0.0185, -0.035>, <0.012, 0.0192, -0.005> texture { pigment { rgb 0.01 } finish { F_Metal } } }
  cylinder { <-0.022, 0.009, 0.048>, <0.022, 0.009, 0.048>, 0.007 T_Metal(rgb <0.3, 0.31, 0.33>) }
  rotate y * -28 translate <0.36, 0, -0.32>
}

// the low table, an ashtray with last night's ends, a cup
union {
  box { <-0.42, 0.3, -0.3>, <0.42, 0.33, 0.3> T_Wood(rgb <0.36, 0.22, 0.12>) }
  #for (Lx, -1, 1, 2)
    #for (Lz, -1, 1, 2)
      box { <-0.022, 0, -0.022>, <0.022, 0.3, 0.022> translate <Lx * 0.36, 0, Lz * 0.24> T_Wood(rgb <0.3, 0.18, 0.1>) }
    #end
  #end
  difference {
    cylinder { <0, 0.33, 0>, <0, 0.36, 0>, 0.06 }
    cylinder { <0, 0.345, 0>, <0, 0.37, 0>, 0.048 }
    translate <0.18, 0, -0.1>
    texture { pigment { rgbf <0.6, 0.62, 0.6, 0.6> } finish { ambient 0 diffuse 0.3 specular 0.6 roughness 0.005 reflection 0.05 } }
    interior { ior 1.5 }
  }
  #for (I, 0, 4)
    cylinder { <0, 0, 0>, <0.028, 0, 0>, 0.0042 rotate y * (I * 67 + 20) translate <0.18, 0.35, -0.1>
      texture { pigment { rgb <0.75, 0.7, 0.6> } finish { F_Matte } } }
  #end
  difference {
    cylinder { <0, 0.33, 0>, <0, 0.41, 0>, 0.038 }
    cylinder { <0, 0.34, 0>, <0, 0.42, 0>, 0.033 }
    translate <-0.2, 0, 0.08>
    texture { pigment { rgb <0.6, 0.58, 0.52> } finish { ambient 0 diffuse 0.6 specular 0.4 roughness 0.01 } }
  }
  rotate y * 12 translate <0.85, 0, 0.15>
}
