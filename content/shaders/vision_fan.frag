#version 330 core
precision mediump float;

// "_Color": the fan's colour and strength at the centre; "_RimAlpha": share of it left at the rim.
uniform vec4 _Color;
uniform float _RimAlpha;

in vec2 v_UV;
out vec4 o_Color;

void main() {
    float r = length(v_UV - vec2(0.5)) * 2.0;  // 0 at the eye, 1 at full reach
    if (r > 1.0) discard;
    float rim = _RimAlpha > 0.0 ? _RimAlpha : 0.25;
    float fade = mix(1.0, rim, smoothstep(0.0, 1.0, r));
    // A soft edge at full reach so the arc does not alias on small screens.
    fade *= 1.0 - smoothstep(0.96, 1.0, r);
    o_Color = vec4(_Color.rgb, _Color.a * fade);
}
