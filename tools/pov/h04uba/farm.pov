// The grandfather's house at the far end of a narrow mountain valley: an old farmhouse
// whose thatch has been roofed over with corrugated tin, rusted red-brown; wooden walls,
// a veranda along its right side; the steep forested mountain the village calls 姥山
// rising right behind it.
// Settings (numbers, given with Declare=):
//   View  0 the house from the valley road, late afternoon in summer
//         1 the veranda at the back of the right side, at midday: its glass doors
//           open on the dark rooms, the step stone in front of it
//   Twig  1 one snapped twig lies on the step stone
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "functions.inc"
#include "uba.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Twig) #declare Twig = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

#declare R = seed(404);

// ---------------------------------------------------------------- the house's measures
#declare HW = 13;      // along x
#declare HD = 8;       // along z, the front faces -z
#declare Floor = 0.55; // the raised floor
#declare Eave = 3.0;   // top of the walls
#declare Pitch = 52;   // of the big roof
#declare Over = 0.9;   // how far the big roof reaches past the walls

// ---------------------------------------------------------------- camera and light
#switch (View)
  #case (0)
    PortraitCam(<9.8, 1.65, -35>, <2.0, 3.2, 0>, 46)
    // the afternoon sun from the west, low over the valley road
    Sun(<-0.75, 0.55, -1>, rgb <2.6, 1.95, 1.3>)
    Fill(<20, 300, -300>, rgb <0.05, 0.06, 0.08>)
  #break
  #case (1)
    PortraitCam(<HW / 2 + 3.9, 1.85, 1.0>, <HW / 2 + 0.9, 0.05, 0.42>, 56)
    // midday: the sun high over the yard, the eaves' shadow across the boards
    Sun(<0.8, 1, -0.3>, rgb <1.9, 1.8, 1.62>)
    Fill(<40, 80, -40>, rgb <0.25, 0.28, 0.33>)
  #break
#end

sky_sphere { pigment { gradient y colour_map {
  #if (View = 0)
    [0.0 rgb <0.78, 0.74, 0.66>] [0.12 rgb <0.62, 0.66, 0.7>] [0.4 rgb <0.42, 0.5, 0.62>] [1 rgb <0.3, 0.38, 0.52>]
  #else
    [0.0 rgb <0.82, 0.84, 0.86>] [0.3 rgb <0.6, 0.68, 0.78>] [1 rgb <0.4, 0.5, 0.66>]
  #end } } }
// summer haze over the valley: the far slopes go pale
fog { distance 2200 colour rgb <0.5, 0.55, 0.58> }

// ---------------------------------------------------------------- the land
// the valley floor is flat; its sides rise steeply beyond HalfW, and behind the
// house the mountain climbs to its ridge
#declare HalfW = function(z) { 17 + max(0, -z) * 0.55 }
#declare Side = function(x, z) { min(260, pow(max(0, abs(x - 3) - HalfW(z)), 1.12) * 0.9) }
#declare Back = function(x, z) { 560 * (1 - exp(-max(0, z - 15) / 650)) * exp(-pow((x - 30) / 300, 2)) }
#declare Lumps = function(x, z) { f_noise3d(x / 60, 0, z / 60) * 40 + f_noise3d(x / 9, 1, z / 9) * 4 }
#declare Base = function(x, z) { max(Side(x, z), Back(x, z)) }
#declare Land = function(x, z) { Base(x, z) + (Lumps(x, z) - 22) * min(1, Base(x, z) / 8) }
#declare Size = 1600;
#declare Top = 620;
// (a function height field runs its y from the far edge to the near one)
height_field {
  function 1400, 1400 { max(0, min(1, Land(x * Size - Size / 2, (1 - y) * Size - 200) / Top)) }
  smooth
  scale <Size, Top, Size> translate <-Size / 2, -0.3, -200>
  T_Canopy(rgb <0.02, 0.034, 0.018>, 5)
}

// the valley floor: rice paddies in summer green, the road to the house, the yard
#declare Paddy = texture {
  pigment { granite turbulence 0.3 scale 0.4
    colour_map { [0 rgb <0.1, 0.2, 0.05>] [0.5 rgb <0.16, 0.3, 0.07>] [1 rgb <0.22, 0.36, 0.1>] } }
  normal { average normal_map { [1 bumps 0.9 scale 0.05] [1 gradient x 0.5 scale 0.3] } }
  finish { ambient 0 diffuse 0.8 }
}
plane { y, 0 T_Earth(rgb <0.3, 0.25, 0.18>) }
#for (Pz, -150, -14, 13)
  #for (K, 0, 4)
    box { <7.6 - (K + 1) * 14, -0.01, Pz + 0.4>, <7.6 - K * 14 - 0.5, 0.32, Pz + 12.6> texture { Paddy } }
    box { <11.4 + K * 14 + 0.5, -0.01, Pz + 0.4>, <11.4 + (K + 1) * 14, 0.32, Pz + 12.6> texture { Paddy } }
  #end
#end
// the road, gravel with two ruts, running up to the yard
box { <8.2, -0.2, -160>, <11.0, 0.05, -12> T_Earth(rgb <0.3, 0.27, 0.22>) }
// the yard in front of the house and round it, beaten earth
box { <-HW / 2 - 6, -0.2, -12>, <HW / 2 + 8, 0.04, HD / 2 + 8> T_Earth(rgb <0.16, 0.13, 0.09>) }

// ---------------------------------------------------------------- the house
#declare Wood = rgb <0.2, 0.15, 0.11>;
#declare WoodDark = rgb <0.08, 0.06, 0.045>;
#declare Plaster = rgb <0.36, 0.32, 0.26>;
#macro Post() T_OldBoards(WoodDark, 1, 1, 0) #end

#macro Posts(X0, X1, Z, Y0, Y1, Step)
  #for (X, X0, X1 + 0.001, Step)
    box { <X - 0.07, Y0, Z - 0.09>, <X + 0.07, Y1, Z + 0.02> Post() }
  #end
#end
#macro PostsZ(Z0, Z1, X, Y0, Y1, Step)
  #for (Z, Z0, Z1 + 0.001, Step)
    box { <X - 0.02, Y0, Z - 0.07>, <X + 0.09, Y1, Z + 0.07> Post() }
  #end
#end

// the big roof: a hipped block of thatch, closed in tin, its eaves thick and rounded
#declare Rise = tan(radians(Pitch));
#declare RX = HW / 2 + Over;
#declare RZ = HD / 2 + Over;
#declare RoofY = Eave + 0.15;
#declare Ridge = RoofY + RZ * Rise;
#declare Tin = rgb <0.17, 0.045, 0.03>;
#declare BigRoof = intersection {
  box { <-RX, RoofY, -RZ>, <RX, Ridge + 1, RZ> T_Tin(Tin * 0.8, 0.5, x) }
  plane { <0, 1, -Rise>, 0 translate <0, RoofY, -RZ> T_Tin(Tin, 0.4, x) }
  plane { <0, 1, Rise>, 0 translate <0, RoofY, RZ> T_Tin(Tin * 0.9, 0.45, x) }
  plane { <-Rise, 1, 0>, 0 translate <-RX, RoofY, 0> T_Tin(Tin * 1.05, 0.35, z) }
  plane { <Rise, 1, 0>, 0 translate <RX, RoofY, 0> T_Tin(Tin * 0.85, 0.5, z) }
}

union {
  // stone footing and the dark gap under the floor
  box { <-HW / 2, 0, -HD / 2>, <HW / 2, 0.3, HD / 2> T_Concrete(rgb <0.36, 0.34, 0.3>) }
  box { <-HW / 2 + 0.05, 0.3, -HD / 2 + 0.05>, <HW / 2 - 0.05, Floor, HD / 2 - 0.05> texture { pigment { rgb 0.02 } finish { ambient 0 diffuse 0.3 } } }
  // the walls: earth plaster above, dark boards below, posts between
  difference {
    box { <-HW / 2, Floor, -HD / 2>, <HW / 2, Eave, HD / 2> }
    box { <-HW / 2 + 0.12, Floor - 0.1, -HD / 2 + 0.12>, <HW / 2 - 0.12, Eave + 0.1, HD / 2 - 0.12> }
    // the entrance: the big sliding doors stand open a crack, dark inside
    box { <-2.9, Floor, -HD / 2 - 0.2>, <-0.9, 2.5, -HD / 2 + 0.2> }
    // the veranda side is open behind its glass doors
    box { <HW / 2 - 0.3, Floor + 0.02, -2.6>, <HW / 2 + 0.3, 2.55, 3.4> }
    T_Plaster(Plaster)
  }
  // boards on the lower part of the front and the left side
  box { <-HW / 2 - 0.03, Floor, -HD / 2 - 0.03>, <-2.95, 1.5, -HD / 2> T_OldBoards(Wood, 0.2, 0, 1) }
  box { <-0.85, Floor, -HD / 2 - 0.03>, <HW / 2, 1.5, -HD / 2> T_OldBoards(Wood, 0.2, 0, 1) }
  box { <-HW / 2 - 0.03, Floor, -HD / 2>, <-HW / 2, 1.5, HD / 2> T_OldBoards(Wood, 0.2, 2, 1) }
  box { <-HW / 2, 1.5, -HD / 2 - 0.05>, <HW / 2, 1.58, -HD / 2> Post() }
  box { <-HW / 2, Eave - 0.25, -HD / 2 - 0.06>, <HW / 2, Eave, -HD / 2> Post() }
  Posts(-HW / 2, HW / 2, -HD / 2, Floor, Eave, 1.82)
  PostsZ(-HD / 2, HD / 2, -HW / 2 - 0.1, Floor, Eave, 1.82)
  // the entrance doors, boards in a frame, one slid across
  box { <-2.9, Floor, -HD / 2 - 0.08>, <-1.55, 2.5, -HD / 2 - 0.02> T_OldBoards(Wood * 0.8, 0.15, 1, 0) }
  box { <-1.6, Floor, -HD / 2 + 0.3>, <-0.9, 2.5, -HD / 2 + 0.35> texture { pigment { rgb 0.01 } finish { ambient 0 diffuse 0.2 } } }
  // a window with a wooden lattice on the front
  box { <1.5, 1.7, -HD / 2 - 0.02>, <3.6, 2.6, -HD / 2 + 0.01> texture { pigment { rgb 0.03 } finish { F_Metal } } }
  #for (X, 1.55, 3.6, 0.12)
    box { <X, 1.7, -HD / 2 - 0.06>, <X + 0.04, 2.6, -HD / 2 - 0.02> Post() }
  #end
  box { <-5.2, 1.7, -HD / 2 - 0.02>, <-3.6, 2.5, -HD / 2 + 0.01> texture { pigment { rgb 0.03 } finish { F_Metal } } }
  #for (X, -5.15, -3.6, 0.12)
    box { <X, 1.7, -HD / 2 - 0.06>, <X + 0.04, 2.5, -HD / 2 - 0.02> Post() }
  #end
  // inside: dark rooms, a little light from the open side reaching in
  box { <-HW / 2 + 0.12, Floor, -HD / 2 + 0.12>, <HW / 2 - 0.12, Floor + 0.02, HD / 2 - 0.12> T_Tatami(rgb <0.3, 0.26, 0.16>) }
  box { <-HW / 2 + 0.12, Eave - 0.4, -HD / 2 + 0.12>, <HW / 2 - 0.12, Eave - 0.38, HD / 2 - 0.12> texture { pigment { rgb 0.05 } finish { F_Matte } } }
  // shoji between the veranda room and the rooms behind, deep in the dark
  box { <HW / 2 - 3.6, Floor, -2.6>, <HW / 2 - 3.56, Eave - 0.4, 3.4> T_Shoji(rgb <0.35, 0.33, 0.28>, 0) }
  #for (Z, -2.6, 3.4, 0.9)
    box { <HW / 2 - 3.62, Floor, Z - 0.02>, <HW / 2 - 3.54, Eave - 0.4, Z + 0.02> Post() }
  #end
  #for (Y, Floor + 0.6, Eave - 0.4, 0.28)
    box { <HW / 2 - 3.62, Y - 0.012, -2.6>, <HW / 2 - 3.54, Y + 0.012, 3.4> Post() }
  #end
  // the big roof over everything
  object { BigRoof }
  // a ridge cap along the top
  box { <-RX + RZ, Ridge - 0.25, -0.3>, <RX - RZ, Ridge + 0.12, 0.3> T_Tin(Tin * 0.6, 0.6, z) }
  // the pent roof over the veranda, on its own posts
  intersection {
    box { <HW / 2, Eave - 0.55, -HD / 2 - 0.3>, <HW / 2 + 2.1, Eave + 0.3, HD / 2 + 0.3> }
    plane { <0.45, 1, 0>, 0 translate <HW / 2 + 2.1, Eave - 0.5, 0> T_Tin(Tin * 0.95, 0.55, z) }
    T_OldBoards(Wood * 0.6, 0.12, 0, 2)
  }
  box { <HW / 2 + 1.85, Floor, -HD / 2 - 0.2>, <HW / 2 + 2.0, Eave - 0.5, -HD / 2 - 0.05> Post() }
  box { <HW / 2 + 1.85, Floor, HD / 2 + 0.05>, <HW / 2 + 2.0, Eave - 0.5, HD / 2 + 0.2> Post() }
  box { <HW / 2 + 1.85, Eave - 0.62, -HD / 2 - 0.2>, <HW / 2 + 2.0, Eave - 0.48, HD / 2 + 0.2> Post() }
  // the veranda: boards worn grey, on short posts, its edge a stride above the ground
  box { <HW / 2, Floor - 0.06, -HD / 2 + 0.2>, <HW / 2 + 1.0, Floor, HD / 2 - 0.2> T_OldBoards(rgb <0.36, 0.3, 0.23>, 0.16, 2, 0) }
  box { <HW / 2 + 0.92, Floor - 0.14, -HD / 2 + 0.2>, <HW / 2 + 1.02, Floor - 0.05, HD / 2 - 0.2> Post() }
  #for (Z, -HD / 2 + 0.4, HD / 2 - 0.3, 1.82)
    box { <HW / 2 + 0.85, 0, Z - 0.05>, <HW / 2 + 0.95, Floor - 0.06, Z + 0.05> Post() }
  #end
  // the glass doors, slid back into a stack at each end of the opening
  #macro GlassDoor(Z, Off)
    union {
      difference {
        box { <0, 0, 0>, <0.04, 1.96, 0.92> }
        #for (K, 0, 2)
          box { <-0.1, 0.28 + K * 0.56, 0.05>, <0.2, 0.78 + K * 0.56, 0.87> }
        #end
        T_OldBoards(rgb <0.3, 0.22, 0.14>, 1, 1, 0)
      }
      #for (K, 0, 2)
        box { <0.015, 0.28 + K * 0.56, 0.05>, <0.025, 0.78 + K * 0.56, 0.87>
          texture { pigment { rgbf <0.9, 0.95, 0.95, 0.92> } finish { ambient 0 diffuse 0.02 specular 0.6 roughness 0.005 reflection 0.08 } } }
      #end
      translate <HW / 2 + Off, Floor + 0.02, Z>
    }
  #end
  GlassDoor(-2.62, 0.05)
  GlassDoor(-2.5, 0.12)
  GlassDoor(2.48, 0.05)
  GlassDoor(2.38, 0.12)
  // the rain-shutter box at the end of the veranda
  box { <HW / 2 + 0.05, Floor, HD / 2 - 0.2>, <HW / 2 + 0.9, 2.55, HD / 2 + 0.3> T_OldBoards(Wood * 0.9, 0.18, 1, 0) }
}

// the step stone under the veranda: a flat-topped river stone, grey, worn smooth
#declare StoneAt = <HW / 2 + 1.42, 0, 0.35>;
#declare StoneTop = 0.27;
object {
  isosurface {
    function { f_rounded_box(x, y, z, 0.1, 0.36, 0.15, 0.27) + (f_noise3d(x * 4, y * 4, z * 4) - 0.5) * 0.06 + (f_noise3d(x * 40, y * 40, z * 40) - 0.5) * 0.01 }
    contained_by { box { <-0.4, -0.2, -0.3>, <0.4, 0.2, 0.3> } }
    max_gradient 2.5
  }
  translate StoneAt + y * (StoneTop - 0.16)
  texture {
    pigment { granite turbulence 0.3 scale 0.08 colour_map { [0 rgb <0.1, 0.1, 0.09>] [0.5 rgb <0.15, 0.15, 0.13>] [1 rgb <0.06, 0.06, 0.06>] } }
    normal { granite 0.5 scale 0.02 }
    finish { ambient 0 diffuse 0.75 specular 0.06 roughness 0.04 }
  }
}
#if (Twig)
  #include "twig.inc"
  object { SnappedTwig(0.24, 0.009, 71) rotate y * 20 translate StoneAt + <0.1, StoneTop + 0.018, 0.06> }
#end
// a pair of old wooden sandals on the ground beside the stone
#if (View = 1)
  union {
    box { <-0.05, 0, -0.11>, <0.05, 0.035, 0.11> translate <HW / 2 + 1.9, 0, -0.55> }
    box { <-0.05, 0, -0.11>, <0.05, 0.035, 0.11> rotate y * 12 translate <HW / 2 + 2.05, 0, -0.45> }
    T_OldBoards(rgb <0.35, 0.27, 0.18>, 1, 2, 0)
  }
#end

// ---------------------------------------------------------------- round the house
// cedars standing at the foot of the mountain behind, and a few along the valley sides
#macro Cedar(P, Ht)
  union {
    cone { <0, -0.5, 0>, Ht * 0.012 + 0.08, <0, Ht, 0>, 0.02 texture { T_CedarBark } }
    // the crown: a narrow lumpy cone of dense foliage, pointed at the top
    blob { threshold 0.5
      #for (K, 0, 22)
        #local F = K / 22;
        #local Y = Ht * (0.4 + F * 0.58);
        #local Rad = Ht * 0.085 * (1.05 - F * 0.9) * (0.8 + rand(R) * 0.4);
        sphere { <rand(R) - 0.5, 0, rand(R) - 0.5> * Rad * 0.8 + y * Y, Rad * 1.6, 1 }
      #end
      T_Canopy(rgb <0.025, 0.045, 0.022>, 0.4)
    }
    translate P
  }
#end
#for (I, 0, 90)
  #local Cx = -40 + rand(R) * 80;
  #local Cz = HD / 2 + 7 + rand(R) * 40;
  #if (abs(Cx - 9) > 3.5 | Cz > 24)
    Cedar(<Cx, Land(Cx, Cz) - 0.3, Cz>, 14 + rand(R) * 9)
  #end
#end
// the lower slopes covered in planted cedar, close ranks of dark cones
#declare Spire = cone { <0, -1, 0>, 1, <0, 3.2, 0>, 0 }
#for (Gz, 26, 80, 4.5)
  #for (Gx, -70, 90, 4.5)
    #local Cx = Gx + (rand(R) - 0.5) * 3.5;
    #local Cz = Gz + (rand(R) - 0.5) * 3.5;
    #local Ht = 16 + rand(R) * 10;
    object { Spire scale <Ht * 0.13, Ht * 0.22, Ht * 0.13> translate <Cx, Land(Cx, Cz) + Ht * 0.3, Cz>
      T_Canopy(rgb <0.02, 0.036, 0.018> * (0.7 + rand(R) * 0.6), 0.8) }
  #end
#end
// higher up the same forest, seen over the near trees: its crowns break the ridge line
#for (Gz, 84, 520, 9)
  #for (Gx, -260, 300, 9 + Gz * 0.02)
    #local Cx = Gx + (rand(R) - 0.5) * 8;
    #local Cz = Gz + (rand(R) - 0.5) * 8;
    #local Ht = 18 + rand(R) * 10;
    #if (Land(Cx, Cz) > 20)
      object { Spire scale <Ht * 0.16, Ht * 0.22, Ht * 0.16> translate <Cx, Land(Cx, Cz) + Ht * 0.2, Cz>
        T_Canopy(rgb <0.02, 0.036, 0.018> * (0.6 + rand(R) * 0.6), 1.2) }
    #end
  #end
#end
// a persimmon by the yard's edge: a round crown on a twisted trunk
union {
  cylinder { <0, 0, 0>, <0.3, 2.5, 0.1>, 0.16 texture { T_CedarBark } }
  blob { threshold 0.5
    #for (K, 0, 9)
      sphere { <rand(R) - 0.5, rand(R) * 0.8, rand(R) - 0.5> * 3.2 + y * 3.6, 1.9, 1 }
    #end
    T_Canopy(rgb <0.05, 0.09, 0.03>, 0.35)
  }
  translate <-HW / 2 - 3.5, 0, -HD / 2 - 2>
}
// a wooden utility pole by the road with its wire running to the eaves
union {
  cylinder { <0, 0, 0>, <0, 8.5, 0>, 0.13 T_OldBoards(rgb <0.22, 0.18, 0.14>, 1, 1, 0) }
  box { <-0.6, 7.9, -0.05>, <0.6, 8.0, 0.05> T_OldBoards(rgb <0.22, 0.18, 0.14>, 1, 0, 1) }
  translate <11.8, 0, -14>
}
#declare WA = <11.8, 7.95, -14>;
#declare WB = <3.5, Eave - 0.1, -HD / 2 - 0.1>;
#for (K, 0, 11)
  #local P = WA + (WB - WA) * K / 12 - y * 0.9 * sin(pi * K / 12);
  #local Q = WA + (WB - WA) * (K + 1) / 12 - y * 0.9 * sin(pi * (K + 1) / 12);
  cylinder { P, Q, 0.008 texture { pigment { rgb 0.02 } finish { F_Matte } } }
#end
// stones along the yard's edge, weeds between them
#for (I, 0, 40)
  #local Sx = -HW / 2 - 5 + rand(R) * (HW + 12);
  sphere { <Sx, 0, -11.6 + rand(R) * 0.4>, 0.25 + rand(R) * 0.2 scale <1, 0.6, 0.8>
    texture { pigment { rgb 0.3 + rand(R) * 0.1 } normal { granite 0.3 scale 0.05 } finish { F_Matte } } }
#end
