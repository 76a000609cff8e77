#version 330 core
// Footprints: flat particle quads coloured per print (the alpha fades the print out).
#pragma hideout queue 3000
#pragma hideout blend alpha
#pragma hideout zwrite off
#pragma hideout cull off
#pragma hideout tag RenderType Transparent
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;

uniform mat4 u_View;
uniform mat4 u_Projection;

out vec2 v_UV;
out vec4 v_Color;

void main() {
    gl_Position = u_Projection * (u_View * vec4(a_Position, 1.0));
    v_UV = a_UV;
    v_Color = a_Color;
}
