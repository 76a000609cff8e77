#version 330 core
precision highp float;

uniform sampler2D _MainTex;     // the texture painted so far
uniform sampler2D _BrushTex;    // brush shape in alpha (unset: a full square)
uniform sampler2D _DepthTex;    // painter view depth in red; 0 = nothing paintable
uniform vec4 _BrushUVRect;      // brush origin and size in screen fractions, top-left origin
uniform vec4 _BrushUVClamp;     // the same rectangle as min and max corners, cut to the screen
uniform vec4 _BrushColor;

in vec2 v_UV;
in vec4 v_Clip;
in float v_ViewDepth;
out vec4 o_Color;

void main() {
    vec4 base = texture(_MainTex, v_UV);
    float paint = 0.0;
    if (v_Clip.w > 0.0) {
        vec2 ndc = v_Clip.xy / v_Clip.w;
        vec2 viewport = ndc * 0.5 + 0.5;                 // bottom-left origin
        vec2 screen = vec2(viewport.x, 1.0 - viewport.y);  // top-left, as the pointer
        bool inside = all(greaterThanEqual(screen, _BrushUVClamp.xy)) && all(lessThanEqual(screen, _BrushUVClamp.zw));
        if (inside && _BrushUVRect.z > 0.0 && _BrushUVRect.w > 0.0) {
            float recorded = texture(_DepthTex, viewport).r;
            // Only the surface the painter's eye recorded here, not one hidden behind it.
            bool front = recorded > 0.0 && abs(v_ViewDepth - recorded) <= 0.02 + recorded * 0.01;
            if (front) {
                vec2 b = (screen - _BrushUVRect.xy) / _BrushUVRect.zw;
                paint = texture(_BrushTex, vec2(b.x, 1.0 - b.y)).a * _BrushColor.a;
            }
        }
    }
    o_Color = vec4(mix(base.rgb, _BrushColor.rgb, paint), max(base.a, paint));
}
