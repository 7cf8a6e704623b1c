// The path up 姥山 behind the house: a narrow earthen track climbing through planted
// cedars, and on it small twigs snapped by hand, one every few steps.
// Settings (numbers, given with Declare=):
//   View  0 the foot of the path in the morning, sun in thin shafts between the trunks;
//           the twigs come down the slope towards us
//         1 high on the mountain at dawn, in mist: the path climbs to a big mossy rock;
//           the twigs lead up to it
//   Man   1 the grandfather sits hunched at the foot of the rock, his back to us
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "functions.inc"
#include "uba.inc"
#include "twig.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Man) #declare Man = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }
#declare R = seed(1402 + View * 9);

// ---------------------------------------------------------------- the slope
#declare Slope = (View = 0 ? 0.32 : 0.42);
// the path winds a little; its bed is worn a hand's depth into the slope
#declare PathX = function(z) { 1.1 * sin(z / 7) + 0.5 * sin(z / 3.1 + 1) }
#declare Worn = function(x, z) { -0.12 * exp(-pow((x - PathX(z)) / 0.55, 2)) }
#declare GroundY = function(x, z) {
  z * Slope + Worn(x, z) + 0.25 * f_noise3d(x / 2.5, 0, z / 2.5) + 0.06 * f_noise3d(x * 1.3, 2, z * 1.3) }

#declare Near = 30;
height_field {
  function 900, 1600 { (GroundY(x * 40 - 20, (1 - y) * 70 - 4) + 4) / 40 }
  smooth
  scale <40, 40, 70> translate <-20, -4, -4>
  // fallen needles, rust brown, and the bare earth of the track worn through them
  T_Earth(rgb <0.16, 0.09, 0.045>)
  texture {
    pigment { function { exp(-pow((x - PathX(z)) / 0.55, 2)) }
      colour_map { [0.2 rgbt 1] [0.7 rgbt <0.2, 0.15, 0.1, 0.35>] [1 rgbt <0.22, 0.17, 0.11, 0.2>] } }
    normal { bumps 0.6 scale 0.01 }
    finish { ambient 0 diffuse 0.8 }
  }
}

// the canopy's height over the slope and the sun, which finds a few gaps in it
#declare CanopyUp = 14;
#if (View = 0) #declare SunDir = vnormalize(<-0.55, 0.78, 0.7>); #else #declare SunDir = y; #end
// ---------------------------------------------------------------- the twigs
// where each twig lies (in the morning every other one lies in a patch of sun)
#declare TR = seed(1400 + View);
#declare Twigs = array[24];
#declare NTwigs = 0;
#declare Z = (View = 0 ? 1.2 : 7.6);
#while (Z < (View = 0 ? 30 : 11.8))
  #declare Zt = Z + (rand(TR) - 0.5) * 0.5;
  #declare Twigs[NTwigs] = <PathX(Zt) + (rand(TR) - 0.5) * 0.35, 0, Zt>;
  #declare Twigs[NTwigs] = Twigs[NTwigs] + y * GroundY(Twigs[NTwigs].x, Twigs[NTwigs].z);
  #declare NTwigs = NTwigs + 1;
  #declare Z = Z + (View = 0 ? 2.0 : 1.25);
#end
#for (I, 0, NTwigs - 1)
  object { SnappedTwig(0.36 + rand(TR) * 0.08, (View = 0 ? 0.021 : 0.03), 300 + View * 400 + I * 7)
    rotate y * (View = 0 ? rand(TR) * 60 - 30 : 70 + rand(TR) * 40) translate Twigs[I] + y * 0.002 }
#end

// ---------------------------------------------------------------- the cedars
// straight grey-red trunks in close ranks, their crowns far above the frame
#for (Tz, -3, 66, 2.5)
  #for (Tx, -16, 16, 2.5)
    #local Cx = Tx + (rand(R) - 0.5) * 1.5;
    #local Cz = Tz + (rand(R) - 0.5) * 1.5;
    #local Rad = 0.13 + rand(R) * 0.14;
    #local Clear = 1;
    #if (View = 0)
      #local H = vnormalize(<SunDir.x, 0, SunDir.z>);
      #for (K, 1, NTwigs - 1, 2)
        #local D = <Cx - Twigs[K].x, 0, Cz - Twigs[K].z>;
        #local Along = vdot(D, H);
        #local Off = vlength(D - H * Along);
        #if (Along > -0.3 & Along < 25 & Off < Rad + 0.45) #local Clear = 0; #end
      #end
    #end
    #if (Clear & abs(Cx - PathX(Cz)) > 1.5 + Rad & Cz > 1.5 - abs(Cx) * 0.3)
      cone { <Cx, GroundY(Cx, Cz) - 0.3, Cz>, Rad * 1.15, <Cx + (rand(R) - 0.5) * 0.3, GroundY(Cx, Cz) + 30, Cz>, Rad * 0.5
        texture { T_CedarBark } }
      // roots spreading into the slope
      #for (K, 0, 3)
        cone { <Cx, GroundY(Cx, Cz) + 0.15, Cz>, Rad * 0.45,
          <Cx, GroundY(Cx, Cz) - 0.1, Cz> + vrotate(x * Rad * 2.6, y * (K * 90 + rand(R) * 50)), 0.02
          texture { T_CedarBark } }
      #end
    #end
  #end
#end
// the canopy: a dark roof of foliage high over everything (its height over the slope
// CanopyUp); in the morning view a few gaps let the sun through in thin shafts
#macro Gap(G, Rad)
  #local T = (CanopyUp + Slope * G.z - G.y) / (SunDir.y - Slope * SunDir.z);
  cylinder { G + SunDir * (T - 3), G + SunDir * (T + 3), Rad }
#end
difference {
  box { <-20, 0, -4>, <20, 1.5, 70> matrix <1, 0, 0, 0, 1, 0, 0, Slope, 1, 0, 0, 0> translate y * CanopyUp }
  #if (View = 0)
    #local GR = seed(7);
    #for (K, 0, 9)
      #local Gz = 1 + K * 2.9 + rand(GR) * 1.5;
      #local Gx = PathX(Gz) + (rand(GR) - 0.5) * 5;
      Gap(<Gx, GroundY(Gx, Gz), Gz>, 0.25 + rand(GR) * 0.3)
    #end
    #for (K, 1, NTwigs - 1, 2)
      Gap(Twigs[K], 0.45)
    #end
  #end
  texture { pigment { rgb <0.01, 0.018, 0.01> } finish { ambient 0 diffuse 0.5 } }
  hollow
}
// ferns and low growth between the trunks, off the track
#for (I, 0, 260)
  #local Fx = -10 + rand(R) * 20;
  #local Fz = -2 + rand(R) * 40;
  #if (abs(Fx - PathX(Fz)) > 0.9)
    #local Fs = 0.25 + rand(R) * 0.35;
    union {
      #for (K, 0, 6)
        // a frond: a thin blade arching up and out
        sphere { <1, 0, 0>, 1 scale <Fs * 0.5, 0.004, Fs * 0.11> rotate z * (25 + rand(R) * 20) rotate y * (K * 51 + rand(R) * 20) }
      #end
      translate <Fx, GroundY(Fx, Fz) - 0.05, Fz>
      texture { pigment { rgb <0.05, 0.12, 0.03> * (0.7 + rand(R) * 0.6) } normal { bumps 0.5 scale 0.01 } finish { ambient 0 diffuse 0.8, 0.3 } }
    }
  #end
#end

// ---------------------------------------------------------------- the rock and the man
#declare RockAt = <PathX(13) + 0.4, GroundY(PathX(13), 13), 13>;
#if (View = 1)
  // a big boulder standing out of the slope, green with moss on its top and its shoulders
  object {
    isosurface {
      function { f_sphere(x * 0.8, y, z * 0.9, 1.6) + (f_noise3d(x * 0.9, y * 0.9, z * 0.9) - 0.5) * 1.2
        + (f_noise3d(x * 4, y * 4, z * 4) - 0.5) * 0.15 }
      contained_by { box { <-3, -2.5, -3>, <3, 2.5, 3> } }
      max_gradient 3
    }
    translate RockAt + <0, 0.7, 0.8>
    texture {
      pigment { granite turbulence 0.3 scale 0.3 colour_map { [0 rgb <0.14, 0.14, 0.13>] [0.6 rgb <0.2, 0.2, 0.18>] [1 rgb <0.1, 0.1, 0.1>] } }
      normal { granite 0.6 scale 0.08 }
      finish { ambient 0 diffuse 0.7 }
    }
    texture {  // moss where the rain and mist settle: on top, facing up
      pigment { slope y
        pigment_map {
          [0.55 rgbt 1]
          [0.75 bozo turbulence 0.8 scale 0.25 colour_map { [0.3 rgbt 1] [0.5 rgbt <0.08, 0.14, 0.04, 0.3>] [1 rgb <0.1, 0.18, 0.05>] }]
          [1 bozo turbulence 0.8 scale 0.25 colour_map { [0 rgb <0.07, 0.13, 0.04>] [1 rgb <0.12, 0.2, 0.06>] }]
        } }
      normal { bumps 0.8 scale 0.01 }
      finish { ambient 0 diffuse 0.8 }
    }
  }
  #if (Man)
    #include "hunched.inc"
    // set down with his back to us at the foot of the rock, like the old left here once
    object { Grandfather(1, rgb <0.6, 0.6, 0.56>) rotate y * 172 translate RockAt + <-0.3, 0, -1.15> }
  #end
#end

// ---------------------------------------------------------------- light and air
#switch (View)
  #case (0)
    #declare Eye = <PathX(-1.2), GroundY(PathX(-1.2), -1.2) + 1.5, -1.2>;
    // looking down the line of twigs as it climbs: the near ones above the page
    PortraitCam(Eye, Eye + <PathX(5) - PathX(-1.2), -1.55, 6.2>, 44)
    // the morning sun ahead and to the left, through the gaps in the crowns
    light_source { SunDir * 1000 colour rgb <1.3, 1.1, 0.8> parallel point_at 0 media_interaction on }
    Fill(<4, 40, -20>, rgb <0.12, 0.13, 0.11>)
    sky_sphere { pigment { rgb <0.2, 0.24, 0.2> } }
    // the air between the trunks, faintly hazy: the sun's shafts show in it
    box { <-12, -2, -3>, <12, 20, 32>
      pigment { rgbt 1 } hollow
      interior { media { scattering { 1, rgb 0.06 extinction 0.2 } method 3 intervals 1 samples 100, 100 aa_level 3 aa_threshold 0.05 } }
    }
  #break
  #case (1)
    // a few steps below the rock, looking up the last of the twigs to him
    PortraitCam(<PathX(6.2), GroundY(PathX(6.2), 6.2) + 1.35, 6.2>, <PathX(12), GroundY(PathX(12), 12) + 0.3, 12>, 38)
    // dawn in the mist: a grey light from everywhere, a little brighter up the slope
    Lamp(<2, 40, 40>, rgb <0.9, 0.95, 1.0>, 0, 0)
    Fill(<-10, 30, -10>, rgb <0.22, 0.24, 0.27>)
    Fill(<5, 10, 30>, rgb <0.18, 0.2, 0.22>)
    sky_sphere { pigment { rgb <0.42, 0.45, 0.46> } }
    fog { distance 32 colour rgb <0.42, 0.45, 0.46> }
  #break
#end
