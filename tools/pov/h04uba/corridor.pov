// The corridor of the grandfather's house at night, seen from the boy's room through
// the gap of his shoji: old boards running away along the garden's glass doors to the
// grandfather's room, whose shoji closes the far end.
// Settings (numbers, given with Declare=):
//   Gap    how much of the frame the gap leaves open, 0..1 (0.2 a finger's width)
//   Lens   the camera's width in degrees (narrower is closer)
//   Moon   the moonlight through the glass doors, 0 (behind clouds) to 1
//   Glow   the lamp lit inside the grandfather's room, behind the far shoji, 0..1
//   Trail  1 a broad wet trail along the boards to the far end
//   Woman  0 nobody; 1 a low shape at the far end, too dark to make out; 2 the old woman
//          crawling away, face down; 3 she lifts her head to the lit shoji (from behind);
//          4 she has turned her head back over her shoulder, to us
#version 3.7;
#include "camera.inc"
#include "lights.inc"
#include "materials.inc"
#include "house.inc"

#ifndef (Gap) #declare Gap = 0.2; #end
#ifndef (Lens) #declare Lens = 34; #end
#ifndef (Moon) #declare Moon = 1; #end
#ifndef (Glow) #declare Glow = 0; #end
#ifndef (Trail) #declare Trail = 1; #end
#ifndef (Woman) #declare Woman = 0; #end

global_settings { assumed_gamma 1.0 max_trace_level 8 ambient_light 0 }

#declare CW = 0.95;      // the corridor, x from 0 to CW
#declare CH = 2.3;
#declare EndZ = 10.4;    // the grandfather's shoji across the far end
#declare Far = <0.5, 0, EndZ - 0.9>;  // where she lies, before his shoji

// ---------------------------------------------------------------- camera at the gap
#declare Cam = <0.03, 0.5, 0.6>;
#if (Woman = 2)
  // up on his knees at the gap now, looking along the boards to where she lies
  #declare Cam = <0.03, 0.85, 0.6>;
#end
#if (Woman = 4)
  // her face, turned back to us: the eye goes straight to it
  #declare At = Far + <0.06, 0.53, 0.5>;
#elseif (Woman = 2)
  // found: the eye goes to her
  #declare At = Far + <0.12, 0.05, 0.3>;
#else
  #declare At = <0.6, 0.22, EndZ>;
#end
PortraitCam(Cam, At, Lens)
// the shoji's dark edge and the frame, close in front of the eye, either side of the gap
#declare Dir = vnormalize(At - Cam);
#declare Right = vnormalize(vcross(y, Dir));
#declare Up = vcross(Dir, Right);
#declare Half = 0.07 * tan(radians(Lens / 2));
#declare ToCam = transform { matrix <Right.x, Right.y, Right.z, Up.x, Up.y, Up.z, Dir.x, Dir.y, Dir.z, Cam.x, Cam.y, Cam.z> }
#declare GapL = -Half * (Gap + 0.08);
#declare GapR = Half * (Gap - 0.08);
union {
  // the shoji's stile on the left: square edge, a little worn round
  superellipsoid { <0.15, 0.15> scale <0.1, 1, 0.012> translate <GapL - 0.1, 0, 0.075> }
  // the post of the frame on the right, a little farther
  superellipsoid { <0.15, 0.15> scale <0.1, 1, 0.015> translate <GapR + 0.1, 0, 0.085> }
  // dark old wood, in the shadow of the room: only its edge catches a little light
  texture { pigment { rgb <0.03, 0.022, 0.015> } normal { bumps 0.2 scale 0.004 } finish { ambient 0 diffuse 0.025 specular 0.02 roughness 0.05 } }
  transform { ToCam }
}

// ---------------------------------------------------------------- the corridor
union {
  Boards(0, -1, CW, EndZ + 0.2)
  box { <-0.3, CH, -1>, <CW + 0.3, CH + 0.05, EndZ + 2> T_OldBoards(rgb <0.12, 0.08, 0.05>, 0.3, 2, 0) }
  // the inside wall: earth plaster between posts, closed sliding doors of other rooms
  box { <-0.12, 0, 1.9>, <0, CH, EndZ> T_Plaster(rgb <0.34, 0.3, 0.24>) }
  #for (Z, 1.9, EndZ, 1.82)
    box { <-0.02, 0, Z - 0.06>, <0.05, CH, Z + 0.06> T_OldBoards(PostWood, 1, 1, 0) }
  #end
  box { <-0.02, 1.8, 1.9>, <0.03, 1.86, EndZ> T_OldBoards(PostWood, 1, 2, 1) }
  // two dark fusuma further along
  box { <-0.05, 0, 5.6>, <0.005, 1.8, 7.42> T_Paper(rgb <0.18, 0.16, 0.12>) }
  // the garden side: glass doors in wooden frames, then a wall at the end
  #for (Z, -1, EndZ, 0.91)
    box { <CW - 0.02, 0, Z - 0.025>, <CW + 0.02, 1.82, Z + 0.025> }
  #end
  box { <CW - 0.02, 0.6, -1>, <CW + 0.02, 0.64, EndZ> }
  box { <CW - 0.02, 1.82, -1>, <CW + 0.02, CH, EndZ + 0.2> }
  box { <CW - 0.02, 0, EndZ - 0.03>, <CW + 0.1, CH, EndZ + 0.2> }
  T_OldBoards(rgb <0.16, 0.12, 0.08>, 1, 1, 0)
}
box { <CW - 0.006, 0.01, -1>, <CW + 0.006, 1.8, EndZ - 0.03>
  texture { pigment { rgbf <0.9, 0.95, 1, 0.93> } finish { ambient 0 diffuse 0 specular 0.6 roughness 0.004 reflection { 0.02, 0.2 fresnel } } }
  interior { ior 1.5 } }
// outside the glass: the garden, a hedge, the night sky over it
box { <CW + 0.5, -0.6, -5>, <12, -0.55, EndZ + 4> T_Earth(rgb <0.08, 0.08, 0.07>) }
#declare HR = seed(31);
#for (I, 0, 40)
  sphere { <CW + 2.5 + rand(HR) * 1.5, -0.2 + rand(HR) * 1.2, -3 + rand(HR) * (EndZ + 6)>, 0.5 + rand(HR) * 0.4
    T_Canopy(rgb <0.03, 0.05, 0.03>, 0.1) }
#end
sky_sphere { pigment { gradient y colour_map {
  [0 rgb <0.02, 0.025, 0.04> * (0.3 + Moon)] [0.3 rgb <0.05, 0.06, 0.09> * (0.2 + Moon)] [1 rgb <0.01, 0.012, 0.02>] } } }

// the far end: the grandfather's room behind its shoji, lit or dark
union {
  #for (K, 0, 1)
    object { ShojiPanel(CW / 2, 1.8, 3, 8, 0, 0) rotate y * 180 translate <(K + 1) * CW / 2, 0, EndZ> }
  #end
  box { <0, 1.8, EndZ - 0.03>, <CW, CH, EndZ + 0.03> T_Plaster(rgb <0.3, 0.26, 0.2>) }
}
#if (Glow > 0)
  // his paper lamp inside, low by his pillow: the shoji glows from within
  light_source { <0.3, 0.35, EndZ + 1.2> colour rgb <1.4, 0.9, 0.5> * Glow * 2.2
    area_light x * 0.3, y * 0.3, 3, 3 adaptive 1 orient circular fade_distance 1.2 fade_power 2 }
#end
// his room: walls round the lamp, open towards the shoji
difference {
  box { <-1.5, -0.01, EndZ + 0.04>, <CW + 1.5, CH, EndZ + 2.5> }
  box { <-1.45, 0, EndZ>, <CW + 1.45, CH - 0.02, EndZ + 2.45> }
  T_Plaster(rgb <0.3, 0.25, 0.19>)
}
TatamiFloor(-1.45, EndZ + 0.05, CW + 1.45, EndZ + 2.45, rgb <0.36, 0.32, 0.2>)

// ---------------------------------------------------------------- on the boards
#if (Trail)
  object { WetTrail(<0.4, 0.001, 1.0>, <0.47, 0.001, Far.z + 0.4>, 0.3, 404) }
#end
#switch (Woman)
  #case (1)
    // at the end of the trail, low on the boards in the dark: a mound, nothing more
    blob { threshold 0.5
      sphere { 0, 0.35, 1 scale <1.1, 0.5, 1.8> translate Far + <0, 0.06, 0> }
      sphere { 0, 0.25, 1 scale <1.3, 0.5, 1> translate Far + <0.05, 0.05, 0.45> }
      texture { pigment { rgb 0.012 } finish { ambient 0 diffuse 0.3 } }
    }
  #break
  #range (2, 4)
    #if (Woman != 3)
      // the sculpted head (the row's sculpt=ubahead); close, her face and hair against the glow
      #include "ubahead_mesh.inc"
      #declare OW_Close = (Woman = 4);
    #end
    #include "oldwoman.inc"
    // crawling on towards the far end, a little aslant of the boards
    object { Crawling(Woman) scale (Woman = 2 ? <0.85, 0.7, 0.85> : 1) rotate y * (Woman = 2 ? 34 : 0) translate Far - (Woman = 2 ? x * 0.12 : 0) }
  #break
#end

// ---------------------------------------------------------------- light
#if (Moon > 0)
  // the moon over the garden to the right, a little behind: through the glass it lays
  // slanting panes of light across the boards all the way to the far end
  light_source { <1, 0.4, -0.25> * 1000 colour rgb <0.34, 0.44, 0.66> * Moon * 3.4 parallel point_at 0
    area_light <0, 0, 10>, <0, 10, 0>, 3, 3 adaptive 1 orient circular }
  Fill(<CW + 2, 1.5, 4>, rgb <0.006, 0.008, 0.012> * Moon)
#end
#if (Woman = 4)
  // the glow given back by the wet boards, up into her face from below: enough to
  // catch in her eyes and in the hollow of her mouth
  light_source { Far + <-0.1, 0.03, -0.5> colour rgb <0.3, 0.19, 0.11> * 0.2
    spotlight point_at Far + <0.04, 0.56, 0.5> radius 2.5 falloff 7 tightness 20 fade_distance 0.8 fade_power 2 shadowless }
#end
#if (Woman = 4 & Glow > 0)
  // so close, the lit paper behind her is a broad source of its own: it rims her hair,
  // her ear and the edge of her cheek, and leaves the face itself dark
  light_source { <CW / 2, 0.9, EndZ - 0.06> colour rgb <1.4, 0.9, 0.5> * Glow * 0.5
    area_light x * 0.9, y * 1.6, 3, 3 adaptive 1 fade_distance 0.6 fade_power 2 }
#end
// the last of the light in the dark house
Fill(<0.4, 1.6, 2>, rgb <0.0015, 0.0018, 0.0025>)
