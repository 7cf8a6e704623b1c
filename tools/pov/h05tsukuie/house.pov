// The old house at the top of the slope, its overgrown garden, the block wall and the
// rusted gate on the road. West is +x: the sun has set there, and the back window at
// the far end of the upper floor shows the red sky.
// Settings (numbers, given with Declare=):
//   View   0 from the road before the gate, at sunset
//          1 from the open gate up the path, late dusk
//          2 close on the entrance, dusk light from behind
//          3 at night from the garden below the back window, looking up
//   Hand   1 a pale hand held up out of the black of the open back window, beckoning
//          (the sculpture hand.py: the row gives sculpt=hand, and Curl)
// and GateOpen, DoorOpen, WinOpen, WinGlow (oldhouse.inc).
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"

#ifndef (View) #declare View = 0; #end
#ifndef (Hand) #declare Hand = 0; #end
#include "oldhouse.inc"

global_settings { assumed_gamma 1.0 max_trace_level 6 ambient_light 0 }

// ---------------------------------------------------------------- camera
#switch (View)
  #case (0) PortraitCam(<6.6, 1.5, -9.6>, <1.5, 2.2, 2>, 46) #break
  #case (1) PortraitCam(<2.55, 1.65, -6.3>, <2.5, 0.2, -1>, 52) #break
  #case (2) PortraitCam(<2.75, 1.3, -2.4>, <2.45, 1.35, 0>, 40) #break
  #case (3) PortraitCam(<4.3, 1.35, -3.3>, <3.8, 3.7, 0>, 12) #break
#end

// ---------------------------------------------------------------- sky and light
// How red the west still is: sunset, late dusk, night.
#declare Glow = (View = 0 ? 1 : (View = 3 ? 0 : (View = 2 ? 0.45 : 0.3)));
#declare Night = (View = 3);
sky_sphere {
  pigment { gradient y
    pigment_map {
      [0 function { pow(max(0, x * 0.5 + 0.5), 3) }
        colour_map { [0 rgb <0.06, 0.06, 0.12> * (1 - Night * 0.7)] [0.5 rgb (<0.35, 0.1, 0.1> * Glow + <0.05, 0.05, 0.1>)]
                     [1 rgb (<1.6, 0.45, 0.12> * Glow + <0.03, 0.03, 0.08>)] }]
      [0.35 rgb <0.05, 0.05, 0.11> * (1 - Night * 0.75)]
      [1 rgb <0.01, 0.012, 0.03>]
    } }
}
// the red west: a broad light low from +x, no sun left in the sky
light_source { <400, 30, 60> colour rgb <0.26, 0.08, 0.05> * Glow area_light z * 200, y * 40, 4, 3 adaptive 1 }
// the rest of the sky overhead, blue
Fill(<-30, 80, -60>, rgb <0.03, 0.035, 0.06> * (Night ? 0.35 : 1))
#if (View = 1)
  // late dusk: the deep blue sky the only light, soft from above and behind me
  light_source { <0, 40, -30> colour rgb <0.07, 0.08, 0.13> area_light x * 40, z * 40, 4, 4 adaptive 1 }
#end
#if (View = 2)
  // the dusk behind my back, on the door
  Lamp(<6.0, 2.2, -6>, rgb <0.5, 0.26, 0.2>, 2, 6)
#end
#if (Night)
  // a far street light down the slope, and the faintest moonless sky
  SpotLamp(<12, 6, -16>, <3, 4, 0>, rgb <0.22, 0.22, 0.26>, 20, 45, 1.0, 25)
#end

// ---------------------------------------------------------------- the house
object { OldHouse }

// ---------------------------------------------------------------- the garden
#declare GroundTex = texture {
  pigment { bozo turbulence 0.6 scale 0.8 colour_map { [0 rgb <0.08, 0.075, 0.06>] [1 rgb <0.13, 0.12, 0.09>] } }
  normal { bumps 0.6 scale 0.1 } finish { F_Matte } }
union {
  box { <-12, -0.5, WallZ>, <12, 0, 14> texture { GroundTex } }
  // the road
  box { <-40, -0.52, -14>, <40, -0.02, WallZ - 0.2> T_Asphalt(rgb <0.16, 0.155, 0.15>) }
  // stepping stones from the gate to the entrance
  #for (K, 0, 6)
    #local Z = WallZ + 0.5 + K * 0.72;
    #local Xc = 2.6 + 0.18 * sin(K * 1.7);
    superellipsoid { <0.4, 0.25> scale <0.32 + rand(H_R) * 0.08, 0.06, 0.26 + rand(H_R) * 0.06>
      rotate y * rand(H_R) * 40 translate <Xc, 0.01, Z>
      texture { pigment { granite scale 0.4 colour_map { [0 rgb 0.16] [1 rgb 0.26] } } normal { granite 0.5 scale 0.06 } finish { F_Matte } } }
  #end
}

// tall grass: thin blades leaning every way, thinning on the path
#declare GrassTex = texture {
  pigment { gradient y colour_map { [0 rgb <0.03, 0.045, 0.02>] [1 rgb <0.14, 0.15, 0.07>] } scale 1.1 }
  finish { ambient 0 diffuse 0.7 specular 0.05 } }
#declare Blade = cone { 0, 0.012, y, 0 }
union {
  #for (I, 0, 5200)
    #local X = -4.8 + rand(H_R) * 11.5;
    #local Z = WallZ + 0.15 + rand(H_R) * (-WallZ - 0.2);
    #if (abs(X - 2.6) > 0.45 | rand(H_R) < 0.12)
      #local Ht = 0.4 + rand(H_R) * 0.75;
      object { Blade scale <1, Ht, 1> rotate <rand(H_R) * 40 - 20, 0, rand(H_R) * 40 - 20> translate <X, 0, Z> }
    #end
  #end
  // and along the west wall of the house
  #for (I, 0, 1400)
    #local X = 5.1 + rand(H_R) * 3.5;
    #local Z = -0.5 + rand(H_R) * 8;
    object { Blade scale <1, 0.5 + rand(H_R) * 0.8, 1> rotate <rand(H_R) * 40 - 20, 0, rand(H_R) * 40 - 20> translate <X, 0, Z> }
  #end
  texture { GrassTex }
}

// the shrub grown over the end of the path: it hides the entrance from the gate
#declare LeafTex = texture {
  pigment { granite scale 0.15 colour_map { [0 rgb <0.02, 0.035, 0.015>] [0.7 rgb <0.06, 0.08, 0.035>] [1 rgb <0.1, 0.12, 0.05>] } }
  normal { average normal_map { [1 granite 1.5 scale 0.04] [1 crackle 1.2 scale 0.05] } } finish { ambient 0 diffuse 0.7 specular 0.1 roughness 0.05 } }
#if (View != 2)
  blob {
    threshold 0.5
    #for (I, 0, 160)
      sphere { <2.5 + (rand(H_R) - 0.5) * 2.2, 0.3 + rand(H_R) * 1.9, -1.5 + (rand(H_R) - 0.5) * 1.1>, 0.22 + rand(H_R) * 0.2, 1 }
    #end
    texture { LeafTex }
  }
#end
// a persimmon tree gone wild at the corner, bare branches
#macro Branch(P, D, L, R, Lvl)
  cone { P, R, P + D * L, R * 0.6 }
  #if (Lvl > 0)
    #local Q = P + D * L;
    Branch(Q, vnormalize(D + <rand(H_R) - 0.5, rand(H_R) * 0.5, rand(H_R) - 0.5> * 1.1), L * 0.72, R * 0.6, Lvl - 1)
    Branch(Q, vnormalize(D + <rand(H_R) - 0.5, rand(H_R) * 0.3, rand(H_R) - 0.5> * 1.3), L * 0.66, R * 0.55, Lvl - 1)
  #end
#end
union { Branch(<-6.2, 0, -2.5>, <0.1, 1, 0>, 2.2, 0.16, 6) T_Wood(rgb <0.06, 0.05, 0.04>) }

// the block wall along the road, the gate's piers and the rusted gate
#declare BlockTex = texture {
  pigment { granite scale 0.3 colour_map { [0 rgb <0.26, 0.25, 0.23>] [1 rgb <0.36, 0.35, 0.32>] } }
  normal { brick 0.4 brick_size <0.4, 0.2, 0.4> mortar 0.012 }
  finish { F_Matte } }
union {
  box { <-12, 0, WallZ - 0.15>, <GateX0 - 0.2, 1.3, WallZ> texture { BlockTex } }
  box { <GateX1 + 0.2, 0, WallZ - 0.15>, <12, 1.3, WallZ> texture { BlockTex } }
  box { <GateX0 - 0.22, 0, WallZ - 0.2>, <GateX0, 1.55, WallZ + 0.05> T_Concrete(rgb <0.34, 0.33, 0.3>) }
  box { <GateX1, 0, WallZ - 0.2>, <GateX1 + 0.22, 1.55, WallZ + 0.05> T_Concrete(rgb <0.34, 0.33, 0.3>) }
}
union {
  cylinder { <0, 0.08, 0>, <GateX1 - GateX0 - 0.04, 0.08, 0>, 0.02 }
  cylinder { <0, 1.2, 0>, <GateX1 - GateX0 - 0.04, 1.2, 0>, 0.02 }
  cylinder { <0, 0.05, 0>, <0, 1.25, 0>, 0.025 }
  cylinder { <GateX1 - GateX0 - 0.04, 0.05, 0>, <GateX1 - GateX0 - 0.04, 1.25, 0>, 0.025 }
  #for (X, 0.11, GateX1 - GateX0 - 0.1, 0.11)
    cylinder { <X, 0.08, 0>, <X, 1.2, 0>, 0.009 }
  #end
  T_Rust()
  rotate y * GateOpen
  translate <GateX0 + 0.02, 0, WallZ - 0.08>
}
// a utility pole by the road, and its wires
union {
  cylinder { <-4.5, 0, WallZ - 0.8>, <-4.5, 9.5, WallZ - 0.8>, 0.15 }
  box { <-5.4, 8.7, WallZ - 0.85>, <-3.6, 8.8, WallZ - 0.75> }
  T_Concrete(rgb <0.3, 0.29, 0.28>)
}
#for (K, -1, 1)
  cylinder { <-4.5 + K * 0.7, 8.75, WallZ - 0.8>, <30, 8.0 - K * 0.2, WallZ - 3>, 0.012 texture { T_Black } }
  cylinder { <-4.5 + K * 0.7, 8.75, WallZ - 0.8>, <-30, 8.3, WallZ + 2>, 0.012 texture { T_Black } }
#end
// the wooded hill behind the house, black against the sky
union {
  #for (I, 0, 70)
    sphere { <-40 + rand(H_R) * 80, -2 + rand(H_R) * 4, 22 + rand(H_R) * 14>, 4 + rand(H_R) * 4 }
  #end
  texture { pigment { rgb 0.008 } finish { ambient 0 diffuse 0.2 } }
}

// ---------------------------------------------------------------- the hand
#if (Hand)
  // out of the black of the open half of the window: a thin woman's hand raised from
  // the wrist over the sill, the palm down towards me, the fingers bent down, calling me
  // in; grey, the forearm lost in the dark of the room (the sculpture hand.py)
  #include "hand_mesh.inc"
  object { Sculpt_hand T_Skin(rgb <0.47, 0.46, 0.44>)
    rotate x * -20 rotate y * 55 rotate z * 6
    translate <(WinX0 + WinX1) / 2 + 0.38, WinY0 + 0.1, 0.06> }
#end
